#pragma once
// The data of a drag out of the catalogue: the offered files as local file URLs, and their paths
// as text. The item is extracted the first time a drop target asks for the data, never when the
// drag starts, so a drag that is cancelled or refused extracts nothing.

#include "transfer/DragOut.h"

#include <QMimeData>

#include <functional>
#include <memory>

namespace pyxa {

class TDragMimeData : public QMimeData {
    Q_OBJECT
public:
    // extract: runs the extraction of the offer's item; asked only while the offer has not begun one.
    TDragMimeData(std::shared_ptr<TDragOffer> offer, std::function<void(TDragOffer&)> extract);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<TDragOffer> FOffer;
    std::function<void(TDragOffer&)> FExtract;
};

}  // namespace pyxa
