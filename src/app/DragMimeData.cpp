#include "DragMimeData.h"

#include <QUrl>

namespace pyxa {

namespace {

constexpr const char* kUriListFormat = "text/uri-list";
constexpr const char* kTextFormat = "text/plain";

}  // namespace

TDragMimeData::TDragMimeData(std::shared_ptr<TDragOffer> offer, std::function<void(TDragOffer&)> extract)
    : FOffer(std::move(offer)), FExtract(std::move(extract))
{
}

QStringList TDragMimeData::formats() const
{
    return {kUriListFormat, kTextFormat};
}

bool TDragMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant TDragMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (!hasFormat(mimeType))
        return {};
    // Qt may delete a finished drag, and this with it, while a question of the extraction waits:
    // nothing of this is touched once the extraction has begun.
    const std::shared_ptr<TDragOffer> offer = FOffer;
    if (!offer->DragExtracted()) {
        const std::function<void(TDragOffer&)> extract = FExtract;
        extract(*offer);
    }
    QVariantList urls;
    QStringList paths;
    for (const std::filesystem::path& file : offer->Delivered()) {
        paths << QString::fromStdString(file.string());
        urls << QUrl::fromLocalFile(paths.back());
    }
    if (mimeType == QLatin1String(kUriListFormat))
        return urls;
    return paths.join('\n');
}

}  // namespace pyxa
