#include "FileIcons.h"
#include "MainForm.h"
#include "QtDialogs.h"
#include "support/ProductTexts.h"
#include "support/SignalCleanup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    pyxa::StartSignalCleanup();
    QApplication application(argc, argv);
    QApplication::setApplicationName(pyxa::kProductTitle);
    // Lets Wayland compositors match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("pyxa");
    pyxa::UseFallbackIconTheme();
    pyxa::TQtDialogs dialogs;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    pyxa::TMainForm form(dialogs, arguments);
    form.show();
    return QApplication::exec();
}
