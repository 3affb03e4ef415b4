#pragma once
// The settings file and the working folder as the window starts, runs and closes.

#include <QObject>

namespace pyxa::test {

class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void FirstRunWritesTheDefaults();
    void TempDirModeChoosesTheWorkingFolder_data();
    void TempDirModeChoosesTheWorkingFolder();
    void RestoreOriginalDateReachesTheContainer();
    void OtherVersionIsReplacedKeepingTheSettings();
    void CloseBeforeStartupLeavesTheFileAlone();
};

}  // namespace pyxa::test
