#pragma once
// Requests that another process sends to the running window over the channel.

#include <QObject>

namespace pyxa::test {

class ChannelTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ARequestFromAnotherProcessAddsItsFiles();
    void TheSaveDialogThenStartsWhereTheFilesCameFrom();
    void AContainerRequestedAloneAsksBeforeReplacingUnsavedWork();
};

}  // namespace pyxa::test
