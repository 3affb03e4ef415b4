// Opening items in place: the main window's part. The engine's CExec restores the copy and makes
// every decision; the window starts the program, waits for its process, watches the copy and
// hands each event to the engine as a private message, so that no question opens inside another.

#include "CopyWatch.h"
#include "Launcher.h"
#include "MainForm.h"
#include "PrivateMessages.h"
#include "transfer/ShellExec.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace pyxa {

namespace {

// How long a message waits when it came while a command or a question was running.
constexpr int kRetryMs = 500;

}  // namespace

void TMainForm::TreeViewDblClick()
{
    TTreeNode* node = Container.SelectedItem();
    if (!node) {
        if (Container.Tree.Empty() && Container.FileName().empty())
            OpenBtClick();
        return;
    }
    if (node->IsFolder() || FBusy)
        return;
    std::optional<int> id;
    RunEngine([&] { id = Exec->OpenItem(*node); });
    if (id)
        LaunchCopy(*id);
}

void TMainForm::LaunchCopy(int id)
{
    const std::filesystem::path copy = Exec->Find(id)->FilePath;
    const TLaunchResult launch = LaunchDefaultProgram(copy);
    if (!launch.Started) {
        PostPrivateMessage(this, WM_EXECDONE, 0, id);
        return;
    }
    CopyWatch->Watch(id, QString::fromStdString(copy.string()));
    if (launch.Pid == 0) {
        Exec->HandedOff(id);
        return;
    }
    FExecClocks[id].start();
    QPointer<TMainForm> window(this);
    WatchChildProcess(launch.Pid, [window, id] {
        if (window)
            PostPrivateMessage(window, WM_EXECDONE, 1, id);
    });
}

void TMainForm::ExecDoneMessage(qintptr wParam, qintptr lParam)
{
    const int id = static_cast<int>(lParam);
    if (!Exec->Find(id))
        return;
    if (FBusy || FExecAsking) {
        QTimer::singleShot(kRetryMs, this, [this, wParam, id] { PostPrivateMessage(this, WM_EXECDONE, wParam, id); });
        return;
    }
    if (wParam == 0) {
        AskAboutCopy([&] { Exec->LaunchFailed(id); });
        return;
    }
    const auto ranFor = std::chrono::milliseconds(FExecClocks[id].elapsed());
    FExecClocks.erase(id);
    AskAboutCopy([&] { Exec->ProgramEnded(id, ranFor); });
}

void TMainForm::CopySettled(int id)
{
    if (FBusy || FExecAsking) {
        QTimer::singleShot(kRetryMs, this, [this, id] { CopySettled(id); });
        return;
    }
    AskAboutCopy([&] { Exec->CopySettled(id); });
}

bool TMainForm::AskPendingCopies()
{
    bool confirmed = true;
    AskAboutCopy([&] { confirmed = Exec->AskPendingChanges(); });
    return confirmed;
}

void TMainForm::AskAboutCopy(const std::function<void()>& review)
{
    FExecAsking = true;
    RunEngine(review);
    FExecAsking = false;
    CopyWatch->Retain([this](int id) { return Exec->Find(id) != nullptr; });
}

}  // namespace pyxa
