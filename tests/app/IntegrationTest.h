#pragma once
// The options menu's desktop integration for the user: the association with the file managers'
// menu entries, and the three launchers, each following its check mark.

#include <QObject>

namespace pyxa::test {

class IntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void TheCheckMarksReadWhatIsOnDisk();
    void AssociatingAsksFirstAndMakesPyxaOpenContainers();
    void RemovingTheAssociationTakesItsFilesAway();
    void LaunchersFollowTheirCheckMarks();
};

}  // namespace pyxa::test
