#pragma once
// Items opened in place with the desktop's default program: a desktop entry in a data folder of
// the test's own, whose program is a small script that edits the copy the way real programs do.

#include <QObject>

namespace pyxa::test {

class OpenInPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ChangesAreTakenBack_data();
    void ChangesAreTakenBack();
    void ItemsOfTheSameNameOpenSideBySide();
    void ClosingAsksForAChangedCopyFirst();
    void AnItemDeletedWhileOpenKeepsItsChangedCopy();
};

}  // namespace pyxa::test
