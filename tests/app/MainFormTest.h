#pragma once
// The main window: saving and reopening, the close and open questions, lock and command line.

#include <QObject>

namespace pyxa::test {

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void AddedFilesSurviveSaveAndReopen();
    void CloseQuestion_data();
    void CloseQuestion();
    void OpenQuestion_data();
    void OpenQuestion();
    void SaveAsksBeforeOverwritingAnotherProgramsChange_data();
    void SaveAsksBeforeOverwritingAnotherProgramsChange();
    void LockTogglesTitleAndCommands();
    void WorkingFolderGoesAtExit();
    void CommandLineOpensOnlyPyxaFiles_data();
    void CommandLineOpensOnlyPyxaFiles();
};

}  // namespace pyxa::test
