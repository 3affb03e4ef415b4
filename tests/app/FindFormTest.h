#pragma once
// The Find window: its root, masks and exact names, result texts, restricted folders, jumping to
// the matches and deleting them.

#include <QObject>

namespace pyxa::test {

class FindFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void RootFollowsTheSelection();
    void OneWindowIsRaisedAgain();
    void Matches_data();
    void Matches();
    void RowsShowSizePathAndImage();
    void KeysDriveTheSearch();
    void InvalidMaskReturnsToIdle();
    void RestrictedFolderIsAskedOnce_data();
    void RestrictedFolderIsAskedOnce();
    void CancelKeepsTheRowsFound();
    void DoubleClickJumpsToTheItem();
    void DoubleClickOnADeletedItemDoesNothing();
    void ARowNeverReachesANewItemInTheStoreOfADeletedOne();
    void DeleteOneRow_data();
    void DeleteOneRow();
    void DeleteSkipsARowInsideAnotherDeletedRow();
    void DeletingInAClosedFolderOpensItAsAClickWould();
    void DeletingInAClosedRestrictedFolderAsksItsPassword();
    void NothingRunsUnderALongOperation();
    void ClosingTheCatalogueClosesTheWindow();
};

}  // namespace pyxa::test
