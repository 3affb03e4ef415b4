#include "TreePictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

// The pictures are linked from a static library, whose unreferenced resources the linker drops.
static bool RegisterTreePictures()
{
    Q_INIT_RESOURCE(pictures);
    return true;
}

namespace pyxa {

namespace {

// The picture pictures/<name>.svg on a transparent square of size logical pixels, each of ratio
// device pixels.
QPixmap Picture(const QString& name, int size, qreal ratio = 1.0)
{
    [[maybe_unused]] static const bool registered = RegisterTreePictures();
    QPixmap pixmap(qCeil(size * ratio), qCeil(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(":/pictures/" + name + ".svg").render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return pixmap;
}

}  // namespace

QPixmap FixedTreeImage(int index, int size)
{
    // Index 2 is spare and shows the blank page, as do unknown indexes.
    static const char* const kNames[kFixedTreeImageCount] = {
        "tree-placeholder", "tree-unknown-file", "tree-blank-page", "tree-folder-closed", "tree-folder-open",
        "tree-file",        "tree-text",         "tree-picture",    "tree-package",       "tree-program",
    };
    return Picture(index >= 0 && index < kFixedTreeImageCount ? kNames[index] : "tree-blank-page", size);
}

QPixmap LogoPicture()
{
    return Picture("logo", 128, qApp ? qApp->devicePixelRatio() : 1.0);
}

}  // namespace pyxa
