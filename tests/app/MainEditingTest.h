#pragma once
// Editing the catalogue in the main window: new folders and renaming in place, deleting, moving
// by dragging, sorting, colours and folder restrictions, with the questions answered by script.

#include <QObject>

namespace pyxa::test {

class MainEditingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void NewFolderIsNamedInPlace();
    void NewFolderOnlyInFoldersAndUnlocked();
    void NewFolderInAFolderThatStaysClosed();
    void RenameInPlace_data();
    void RenameInPlace();
    void RefusedNameReopensTheEditor();
    void LockedNamesCannotBeEdited();
    void DeleteAsksFirst_data();
    void DeleteAsksFirst();
    void DeletingTheOnlyChildClosesItsFolder();
    void DragMoves_data();
    void DragMoves();
    void MovesKeepExpansionAndSelection();
    void RearrangementFollowsTheLock();
    void SortKeepsTheView();
    void ColourFromTheDialog();
    void RestrictionSetAndRemoved();
    void ExpandingRestrictedFolder_data();
    void ExpandingRestrictedFolder();
};

}  // namespace pyxa::test
