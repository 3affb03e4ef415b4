#include "CliHost.h"

#include "ProgressLine.h"
#include "VisibleText.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>

namespace pyxa::cli {

namespace {

constexpr std::chrono::milliseconds kRedrawInterval {100};
constexpr size_t kStatusWidth = 100;

// Only y or yes goes ahead, in any case and with blanks around; an empty line or the end of the
// input is the default No.
bool ReadYes(std::istream& answers)
{
    std::string line;
    std::getline(answers, line);
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line == "y" || line == "yes";
}

}  // namespace

CliHost::CliHost(std::ostream& out, std::ostream& err) : FOut(out), FErr(err) {}

void CliHost::EndProgress()
{
    if (FProgressShown) {
        FErr << "\r\033[K";
        FErr.flush();
        FProgressShown = false;
    }
}

void CliHost::DrawLine(const std::string& text)
{
    FErr << "\r\033[K" << text;
    FErr.flush();
    FProgressShown = true;
}

void CliHost::DrawRun(std::chrono::steady_clock::time_point now)
{
    const double elapsed = std::chrono::duration<double>(now - FRun->Start).count();
    DrawLine(
        ProgressLineText(FRun->Phase, FRun->Done, FRun->Total, BytesPerSecond(FRun->Done - FRun->StartDone, elapsed)));
    FLastDraw = now;
}

void CliHost::WriteMessage(std::ostream& stream, const std::string& text)
{
    const bool lineShown = FProgressShown;
    EndProgress();
    stream << text << '\n';
    if (lineShown && FRun) {
        stream.flush();
        DrawRun(Clock());
    }
}

void CliHost::Display(const std::string& text, const std::string& fileName, int icon, bool, bool)
{
    // Log entries carry names from the container and from the disk.
    const std::string line = VisibleText(fileName.empty() ? text : text + ": " + fileName);
    switch (icon) {
    case liError:
    case liPassword:
        ++FErrors;
        WriteMessage(FErr, "error: " + line);
        break;
    case liWarning:
        ++FWarnings;
        WriteMessage(FErr, "warning: " + line);
        break;
    default:
        if (Verbose)
            WriteMessage(FOut, line);
        break;
    }
}

// During a run the line shows its bytes; the texts naming each item only go to LastStatus.
void CliHost::SetStatusText(const std::string& text)
{
    FLastStatus = text;
    if (Progress && !FRun && !text.empty())
        DrawLine(VisibleText(text).substr(0, kStatusWidth));
}

void CliHost::ReportProgress(TProgressPhase phase, int64_t doneBytes, int64_t totalBytes)
{
    if (!Progress)
        return;
    const std::chrono::steady_clock::time_point now = Clock();
    // Another kind of run, or the same kind again from its start.
    const bool started = !FRun || FRun->Phase != phase || FRun->Total != totalBytes || doneBytes < FRun->Done;
    if (started)
        FRun = TRun {phase, totalBytes, doneBytes, doneBytes, now, false};
    FRun->Done = doneBytes;
    if (doneBytes >= totalBytes) {
        // The run's end is always shown, once.
        if (!FRun->FinalDrawn)
            DrawRun(now);
        FRun->FinalDrawn = true;
    } else if (started || !FLastDraw || now - *FLastDraw >= kRedrawInterval) {
        // A new run replaces what the line said at once.
        DrawRun(now);
    }
}

int CliHost::TaskMessageBox(const std::string& instruction, const std::string& content, int icon, int buttons)
{
    EndProgress();
    std::ostream& stream = icon == miInformation && InformationToOut ? FOut : FErr;
    stream << VisibleText(content.empty() ? instruction : instruction + ' ' + content);
    if ((buttons & mbYes) && Answers && !ConfirmQuestions) {
        stream << " [y/N] " << std::flush;
        const bool yes = ReadYes(*Answers);
        if (Answers->eof())
            stream << '\n';
        return yes ? mrYes : mrNo;
    }
    stream << '\n';
    if (ConfirmQuestions && (buttons & mbYes))
        return mrYes;
    // Nobody is there to answer: take the safe answer of the button set.
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return mrOK;
}

TPasswordAnswer CliHost::AskPassword(const TPasswordRequest& request)
{
    TPasswordAnswer answer;
    EndProgress();
    if (PasswordSource) {
        if (auto password = PasswordSource(request)) {
            answer.Accepted = true;
            answer.Password = *password;
            // One password serves the whole run.
            answer.Automatic = request.ShowAutomatic;
            return answer;
        }
    }
    // Nobody cancelled when nobody could be asked: the item fails, the run goes on.
    if (CanAskUser)
        FCancel = true;
    else
        FIgnoreNextCancel = true;
    return answer;
}

void CliHost::RequestCancel()
{
    if (FIgnoreNextCancel) {
        FIgnoreNextCancel = false;
        return;
    }
    FCancel = true;
}

void CliHost::SetBusy(bool busy, bool)
{
    FCancel = false;
    FIgnoreNextCancel = false;
    if (!busy) {
        EndProgress();
        FRun.reset();
    }
}

// Names sort as the user's language sorts them. The C locale has no language, only byte order:
// there letters fold their case, as everywhere else in the engine.
int CliHost::CompareNames(const std::string& a, const std::string& b)
{
    const std::string collation = std::setlocale(LC_COLLATE, nullptr);
    if (collation == "C" || collation == "POSIX" || collation.starts_with("C."))
        return THost::CompareNames(a, b);
    return std::strcoll(a.c_str(), b.c_str());
}

}  // namespace pyxa::cli
