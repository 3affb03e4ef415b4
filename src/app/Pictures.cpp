/*
 * Draws the window's pictures from SVG resources onto transparent pixmaps at the screen's pixel
 * ratio, and maps the log, status and button indexes to them. Picture is the one renderer:
 * OverStyle layers one of its pictures over a standard icon of the style, while OwnIcon and
 * StyleIcon each wrap a single source. The resources are registered once, when the first picture
 * is drawn.
 */
#include "Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QtMath>

// The pictures are linked from a static library, whose unreferenced resources the linker drops.
static bool RegisterPictures()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function sits outside
    // pyxa.
    Q_INIT_RESOURCE(pictures);
    return true;
}

namespace pyxa {

namespace {

constexpr int kLogSize = 16;
constexpr int kStatusSize = 12;
constexpr int kButtonSize = 16;
constexpr int kWaitSize = 32;

// The picture pictures/<name>.svg on a transparent square of size logical pixels, sharp on
// high-density screens; no name gives the bare square.
QPixmap Picture(const QString& name, int size)
{
    // A function-local static makes the registration run exactly once, on the first call, even
    // with several threads.
    [[maybe_unused]] static const bool registered = RegisterPictures();
    // Without an application object the ratio is 1. For example, size 16 at ratio 1.3 gives 20.8,
    // which qCeil rounds up to 21 device pixels.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qCeil(size * ratio), qCeil(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    if (!name.isEmpty()) {
        QPainter painter(&pixmap);
        // The SVG is drawn in logical units; the painter scales them by the pixmap's ratio.
        QSvgRenderer(":/pictures/" + name + ".svg").render(&painter, QRectF(0, 0, size, size));
    }
    return pixmap;
}

// A standard picture of the style with one of ours drawn over it.
QIcon OverStyle(QStyle::StandardPixmap base, const QString& name)
{
    // The style's icon is taken at button size and our picture is painted over it from the
    // top-left corner.
    QPixmap pixmap = QApplication::style()->standardIcon(base).pixmap(kButtonSize, kButtonSize);
    QPainter(&pixmap).drawPixmap(0, 0, Picture(name, kButtonSize));
    return QIcon(pixmap);
}

QIcon OwnIcon(const QString& name, int size = kButtonSize)
{
    return QIcon(Picture(name, size));
}

QIcon StyleIcon(QStyle::StandardPixmap base)
{
    return QApplication::style()->standardIcon(base);
}

}  // namespace

// Indexes 4 and 5, like any other unlisted index, give the empty square of the same size.
QPixmap LogImage(int index)
{
    switch (index) {
    case 0: return Picture("log-information", kLogSize);
    case 1: return Picture("log-success", kLogSize);
    case 2: return Picture("log-warning", kLogSize);
    case 3: return Picture("log-error", kLogSize);
    case 6: return Picture("key-orange", kLogSize);
    default: return Picture({}, kLogSize);
    }
}

QPixmap StatusImage(int index)
{
    switch (index) {
    case 0: return Picture("status-unchanged", kStatusSize);
    case 1: return Picture("status-index-changed", kStatusSize);
    case 2: return Picture("status-data-changed", kStatusSize);
    case 4: return Picture("status-read-only", kStatusSize);
    case 5: return Picture("key-gold", kStatusSize);
    case 6: return Picture("key-grey", kStatusSize);
    default: return Picture({}, kStatusSize);
    }
}

// Every enumerator has a case; the trailing return covers a value outside the enum.
QIcon ButtonIcon(TButtonPicture picture)
{
    switch (picture) {
    case TButtonPicture::CreateFolder: return OverStyle(QStyle::SP_DirIcon, "button-create-folder");
    case TButtonPicture::AddFiles: return OverStyle(QStyle::SP_FileIcon, "button-add");
    case TButtonPicture::AddFolders: return OverStyle(QStyle::SP_DirIcon, "button-add");
    case TButtonPicture::Extract: return StyleIcon(QStyle::SP_ArrowDown);
    case TButtonPicture::Delete: return StyleIcon(QStyle::SP_TrashIcon);
    case TButtonPicture::Encrypt: return OwnIcon("key-gold");
    case TButtonPicture::Colour: return OwnIcon("button-colour");
    case TButtonPicture::Comments: return OwnIcon("button-comments");
    case TButtonPicture::Rearrange: return OwnIcon("button-rearrange");
    case TButtonPicture::Open: return StyleIcon(QStyle::SP_DialogOpenButton);
    case TButtonPicture::Save: return StyleIcon(QStyle::SP_DialogSaveButton);
    case TButtonPicture::Options: return OwnIcon("button-options");
    case TButtonPicture::About: return StyleIcon(QStyle::SP_MessageBoxInformation);
    case TButtonPicture::Wait: return OwnIcon("wait", kWaitSize);
    }
    return {};
}

}  // namespace pyxa
