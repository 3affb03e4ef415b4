#include "CliHost.h"

#include "VisibleText.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>

namespace pyxa::cli {

namespace {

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

void CliHost::Display(const std::string& text, const std::string& fileName, int icon, bool, bool)
{
    // Log entries carry names from the container and from the disk.
    const std::string line = VisibleText(fileName.empty() ? text : text + ": " + fileName);
    switch (icon) {
    case liError:
    case liPassword:
        ++FErrors;
        EndProgress();
        FErr << "error: " << line << '\n';
        break;
    case liWarning:
        ++FWarnings;
        EndProgress();
        FErr << "warning: " << line << '\n';
        break;
    default:
        if (Verbose) {
            EndProgress();
            FOut << line << '\n';
        }
        break;
    }
}

void CliHost::SetStatusText(const std::string& text)
{
    FLastStatus = text;
    if (Progress && !text.empty()) {
        FErr << "\r\033[K" << VisibleText(text).substr(0, 100);
        FErr.flush();
        FProgressShown = true;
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
    if (!busy)
        EndProgress();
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
