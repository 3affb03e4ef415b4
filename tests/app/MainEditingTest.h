#pragma once
// Editing the catalogue in the main window, with the questions answered by script.

#include <QObject>

namespace pyxa::test {

class MainEditingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ExpandingRestrictedFolder_data();
    void ExpandingRestrictedFolder();
};

}  // namespace pyxa::test
