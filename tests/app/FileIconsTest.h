#pragma once
// The pictures of items: lookups by extension, retries, fallbacks and folders opened later.

#include <QObject>

namespace pyxa::test {

class FileIconsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ImagesOfItems_data();
    void ImagesOfItems();
    void OneLookupPerExtension();
    void FailedLookupIsRetried();
    void ThemeOrOwnPictureIsNeverNull();
    void ChildrenResolveWhenTheirFolderOpens();
};

}  // namespace pyxa::test
