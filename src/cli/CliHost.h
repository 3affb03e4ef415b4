#pragma once
// The terminal front end of the engine: warnings and errors go to standard error as they happen,
// a run's bytes make one progress line on a terminal (status texts fill it between runs),
// questions get their safe answer, and passwords come from the run's password source.

#include "support/Host.h"

#include <chrono>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace pyxa::cli {

class CliHost : public THost {
public:
    CliHost(std::ostream& out, std::ostream& err);

    void Display(const std::string& text, const std::string& fileName, int icon, bool popupMsg, bool showLog) override;
    void SetStatusText(const std::string& text) override;
    void ReportProgress(TProgressPhase phase, int64_t doneBytes, int64_t totalBytes) override;
    int TaskMessageBox(const std::string& instruction, const std::string& content, int icon, int buttons) override;
    TPasswordAnswer AskPassword(const TPasswordRequest& request) override;
    // The CLI names its target before saving; a container without a name cannot be saved.
    std::string AskSaveTarget(const TSaveTargetRequest&) override { return SaveTarget; }
    void ProcessMessages() override {}
    int CompareNames(const std::string& a, const std::string& b) override;
    void SetBusy(bool busy, bool cancellable) override;
    bool CancelRequested() override { return FCancel; }
    void RequestCancel() override;

    // Ends the progress line, if one is shown.
    void EndProgress();
    const std::string& LastStatus() const { return FLastStatus; }
    int ErrorCount() const { return FErrors; }
    int WarningCount() const { return FWarnings; }

    // Where passwords come from; unset: every password request is refused.
    std::function<std::optional<std::string>(const TPasswordRequest&)> PasswordSource;
    std::string SaveTarget;
    // False when passwords can come from nowhere: a refused request then fails only its item.
    bool CanAskUser = false;
    bool ConfirmQuestions = false;    // the command itself was the user's "yes"
    std::istream* Answers = nullptr;  // set: a person answers yes/no questions here, y or yes going ahead
    bool Verbose = false;             // shows information entries too
    bool Progress = false;            // a progress line on standard error
    bool InformationToOut = true;     // false: information boxes go to standard error with the rest
    // Times the progress line's redraws and rates.
    std::function<std::chrono::steady_clock::time_point()> Clock = [] { return std::chrono::steady_clock::now(); };

private:
    // The run the progress line follows.
    struct TRun {
        TProgressPhase Phase = TProgressPhase::Adding;
        int64_t Total = 0;
        int64_t Done = 0;
        int64_t StartDone = 0;  // the rate counts from here
        std::chrono::steady_clock::time_point Start;
        bool FinalDrawn = false;  // its last state, all bytes done, is on the line
    };

    void DrawLine(const std::string& text);
    void DrawRun(std::chrono::steady_clock::time_point now);
    // Ends the line for a message of its own, which the caller writes to stream, and shows the
    // line again below it.
    void WriteMessage(std::ostream& stream, const std::string& text);

    std::ostream& FOut;
    std::ostream& FErr;
    std::string FLastStatus;
    std::optional<TRun> FRun;
    std::optional<std::chrono::steady_clock::time_point> FLastDraw;
    bool FProgressShown = false;
    bool FCancel = false;
    bool FIgnoreNextCancel = false;
    int FErrors = 0;
    int FWarnings = 0;
};

}  // namespace pyxa::cli
