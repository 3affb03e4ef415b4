// pyxa-shellext: what the file managers' menu entries run with the selected paths.

#include "ShellExtCommand.h"
#include "ShellExtServices.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: pyxa-shellext add|add-within PATH...\n"
                               "       pyxa-shellext open CONTAINER\n"
                               "Hands the paths to the running Pyxa window, starting one when none runs.\n";

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The message goes to the standard error always, and into a box when there is a desktop to show it.
void ShowMessage(int argc, char* argv[], const pyxa::TShellExtMessage& message)
{
    std::cerr << "pyxa-shellext: " << message.Text << "\n";
    if (!HasDisplay())
        return;
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(message.Caption),
                    QString::fromStdString(message.Text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    const auto verb = argc >= 3 ? pyxa::ShellExtVerbOf(argv[1]) : std::nullopt;
    if (!verb || (*verb == pyxa::TShellExtVerb::Open && argc != 3)) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<fs::path> paths;
    for (int index = 2; index < argc; ++index)
        paths.push_back(fs::absolute(argv[index]));
    const auto message = pyxa::InvokeShellExtCommand(*verb, paths, pyxa::SystemShellExtServices());
    if (!message)
        return 0;
    ShowMessage(argc, argv, *message);
    return 1;
}
