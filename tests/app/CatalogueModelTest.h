#pragma once
// The catalogue model over the tree: Qt's model tester, change signals and drawing.

#include <QObject>

namespace pyxa::test {

class CatalogueModelTest : public QObject {
    Q_OBJECT
private slots:
    void PassesTheModelTester();
    void FollowsEveryChangeOfTheTree();
    void DrawsItemsAsTheirRecordsSay();
};

}  // namespace pyxa::test
