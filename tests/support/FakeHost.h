#pragma once
// A scripted front end for tests: records what the engine said and answers from queues. A
// question with its queue empty was not expected: it is reported and answered as cancelled.

#include "support/Host.h"

#include <deque>
#include <string>
#include <vector>

namespace pyxa::test {

// Reports a question no answer was scripted for. The test binary installs one that fails the
// running test (FakeHost.cpp); the fuzzers and benchmarks have none.
inline void (*ReportUnexpectedQuestion)(const std::string& question) = nullptr;

struct LoggedEntry {
    std::string Text;
    std::string FileName;
    int Icon = 0;
    bool Popup = false;
    bool ShowLog = false;
};

struct ProgressReport {
    TProgressPhase Phase = TProgressPhase::Adding;
    int64_t Done = 0;
    int64_t Total = 0;
};

struct ShownBox {
    std::string Instruction;
    std::string Content;
    int Icon = 0;
    int Buttons = 0;
};

class FakeHost : public THost {
public:
    void Display(const std::string& text, const std::string& fileName, int icon, bool popupMsg, bool showLog) override
    {
        Log.push_back({text, fileName, icon, popupMsg, showLog});
    }
    void SetStatusText(const std::string& text) override { Status.push_back(text); }
    void ReportProgress(TProgressPhase phase, int64_t doneBytes, int64_t totalBytes) override
    {
        Progress.push_back({phase, doneBytes, totalBytes});
    }
    int TaskMessageBox(const std::string& instruction, const std::string& content, int icon, int buttons) override
    {
        Boxes.push_back({instruction, content, icon, buttons});
        return Next(BoxAnswers, "box \"" + instruction + "\"");
    }
    TPasswordAnswer AskPassword(const TPasswordRequest& request) override
    {
        PasswordRequests.push_back(request);
        TPasswordAnswer answer = Next(PasswordAnswers, "password \"" + request.Label + "\"");
        if (!answer.Accepted)
            RequestCancel();
        return answer;
    }
    std::string AskSaveTarget(const TSaveTargetRequest& request) override
    {
        SaveRequests.push_back(request);
        return Next(SaveTargets, "save target for \"" + request.ProposedName + "\"");
    }
    TChangedOnDiskAnswer AskChangedOnDisk(const std::string& fileName) override
    {
        return Next(ChangedOnDiskAnswers, "changed-on-disk question for \"" + fileName + "\"");
    }
    void ProcessMessages() override
    {
        ++MessageLoops;
        if (CancelAfterLoops > 0 && MessageLoops >= CancelAfterLoops)
            Cancel = true;
    }
    void SetBusy(bool busy, bool cancellable) override
    {
        BusyCalls.push_back({busy, cancellable});
        Cancel = false;
    }
    bool CancelRequested() override { return Cancel; }
    void RequestCancel() override { Cancel = true; }

    std::string LastStatus() const { return Status.empty() ? std::string() : Status.back(); }
    bool Logged(const std::string& text) const
    {
        for (const auto& entry : Log) {
            if (entry.Text == text)
                return true;
        }
        return false;
    }

    // Scripts "the user cancels the password dialog".
    static inline const TPasswordAnswer kCancelledPassword {};

    std::vector<LoggedEntry> Log;
    std::vector<std::string> Status;
    std::vector<ProgressReport> Progress;
    std::vector<ShownBox> Boxes;
    std::deque<int> BoxAnswers;  // mrNone: the user closes the box
    std::vector<TPasswordRequest> PasswordRequests;
    std::deque<TPasswordAnswer> PasswordAnswers;
    std::vector<TSaveTargetRequest> SaveRequests;
    std::deque<std::string> SaveTargets;  // empty: the user cancels the save dialog
    std::deque<TChangedOnDiskAnswer> ChangedOnDiskAnswers;
    std::vector<std::pair<bool, bool>> BusyCalls;
    int MessageLoops = 0;
    int CancelAfterLoops = 0;  // > 0: the user "clicks cancel" at that message loop
    bool Cancel = false;

private:
    // The next scripted answer; a value-initialised one, as a cancelled dialog gives, when none is left.
    template <typename T>
    static T Next(std::deque<T>& queue, const std::string& question)
    {
        if (queue.empty()) {
            if (ReportUnexpectedQuestion)
                ReportUnexpectedQuestion(question);
            return T {};
        }
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace pyxa::test
