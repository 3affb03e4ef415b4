#pragma once
// Items dragged from the tree out to other programs: the drag's data object asked for its data as
// a drop target would, drags started with the mouse, and what a mouse press on the tree selects.

#include <QObject>

namespace pyxa::test {

class DragOutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void DataIsExtractedOnTheFirstRequestOnly_data();
    void DataIsExtractedOnTheFirstRequestOnly();
    void TheDataMayGoWhileItsExtractionRuns();
    void ADragWithoutADropExtractsNothing();
    void TheTreeRefusesItsOwnItemDraggedOut();
    void RearrangementModeOffersNothingOutside();
    void MousePressSelects_data();
    void MousePressSelects();
    void APressWhileACommandHoldsTheSelectionChangesNothing();
};

}  // namespace pyxa::test
