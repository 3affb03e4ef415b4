#pragma once
// Files dropped onto the main tree from other programs, with synthetic drag events carrying
// file URLs.

#include <QObject>

namespace pyxa::test {

class DropFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void Drops_data();
    void Drops();
    void OneContainerOnAnEmptyWindowOpensIt();
};

}  // namespace pyxa::test
