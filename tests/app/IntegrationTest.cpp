/*
 * Checks the desktop integration actions of the options menu against files under a temporary
 * folder. The check marks follow what exists on disk, the association asks before it installs or
 * removes its entry, icons and MIME data, and each launcher file is written and removed by its own
 * action. init writes a user-dirs file that points the desktop directory into the temporary
 * folder, and XdgMime checks the installed association with the xdg-mime tool.
 */
#include "IntegrationTest.h"

#include "WindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <memory>

namespace pyxa::test {

namespace {

std::unique_ptr<TWindowFolder> gTemp;

// Creates the parent folders first, so nested names such as config/user-dirs.dirs can be written
// into the fresh folder.
QString WriteFileIn(const QString& name, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(gTemp->Path(name)).path());
    return gTemp->WriteFile(name, content);
}

// Opening the options menu sets its check marks.
void OpenOptionsMenu(TMainForm& form)
{
    // Emitting the signal runs the menu's update without showing the menu, so the marks can be
    // read right after.
    emit form.OptionsPopup->aboutToShow();
}

// What xdg-mime answers in the user's session of this test, the system's own files left out.
QString XdgMime(const QStringList& arguments)
{
    // XDG_DATA_DIRS points into the temporary folder and the desktop session variables are
    // removed, so xdg-mime works from the test's own data and does not switch to a
    // desktop-specific lookup.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_DIRS", gTemp->Path("none"));
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        environment.remove(variable);
    process.setProcessEnvironment(environment);
    process.start("xdg-mime", arguments);
    // A timeout returns a text that no comparison expects, so the test fails instead of hanging.
    if (!process.waitForFinished(20000))
        return "xdg-mime did not finish";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

void IntegrationTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    QVERIFY(gTemp->IsValid());
    // Sets the desktop folder to Desktop inside the temporary folder, where the desktop launcher
    // is then expected.
    WriteFileIn("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + gTemp->Path("Desktop").toUtf8() + "\"\n");
}

void IntegrationTest::cleanup()
{
    gTemp.reset();
}

// All four marks are forced on and must turn off when the menu opens over an empty folder, then
// turn on once the MIME package and every listed file exist.
void IntegrationTest::TheCheckMarksReadWhatIsOnDisk()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    const std::pair<QAction*, QString> checks[] = {
        {form.InstallContextMenuBt, "data/applications/pyxa.desktop"},
        {form.InstallDesktopBt, "Desktop/New Pyxa.desktop"},
        {form.InstallStartMenuBt, "data/applications/New Pyxa.desktop"},
        {form.InstallSendToBt, "data/Thunar/sendto/Open with Pyxa.desktop"},
    };
    for (const auto& [item, file] : checks)
        item->setChecked(true);
    OpenOptionsMenu(form);
    for (const auto& [item, file] : checks)
        QVERIFY2(!item->isChecked(), qPrintable(item->objectName()));

    WriteFileIn("data/mime/packages/pyxa.xml", "<mime-info/>");
    for (const auto& [item, file] : checks)
        WriteFileIn(file, "[Desktop Entry]\n");
    OpenOptionsMenu(form);
    for (const auto& [item, file] : checks)
        QVERIFY2(item->isChecked(), qPrintable(item->objectName()));
}

// Cancel leaves no entry and no mark. Yes writes an entry that runs this executable with %f for
// the MIME type, both icons and the MIME data; xdg-mime must then report the type of a .pyxa file
// and this entry as its default.
void IntegrationTest::AssociatingAsksFirstAndMakesPyxaOpenContainers()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    const QString entry = gTemp->Path("data/applications/pyxa.desktop");

    dialogs.BoxAnswers = {mrCancel};
    form.InstallContextMenuBt->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1u);
    QCOMPARE(dialogs.Boxes[0].Instruction, "Install for your user account...");
    QCOMPARE(dialogs.Boxes[0].Buttons, mbYes | mbCancel);
    QVERIFY(!QFile::exists(entry));
    OpenOptionsMenu(form);
    QVERIFY(!form.InstallContextMenuBt->isChecked());

    dialogs.BoxAnswers = {mrYes};
    form.InstallContextMenuBt->trigger();
    QCOMPARE(dialogs.Boxes.size(), 2u);
    QFile written(entry);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString entryText = QString::fromUtf8(written.readAll());
    QVERIFY2(entryText.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\" %f\n"),
             qPrintable(entryText));
    QVERIFY(entryText.contains("\nMimeType=application/x-pyxa;\n"));
    for (const char* icon : {"apps/pyxa.svg", "mimetypes/application-x-pyxa.svg"})
        QVERIFY2(QFile::exists(gTemp->Path("data/icons/hicolor/scalable/") + icon), icon);
    OpenOptionsMenu(form);
    QVERIFY(form.InstallContextMenuBt->isChecked());

    QVERIFY(QFile::exists(gTemp->Path("data/mime/application/x-pyxa.xml")));
    const QString container = gTemp->WriteFile("x.pyxa", "PYXA");
    QCOMPARE(XdgMime({"query", "filetype", container}), "application/x-pyxa");
    QCOMPARE(XdgMime({"query", "default", "application/x-pyxa"}), "pyxa.desktop");
}

// Triggering the checked action asks again; yes removes the entry and both MIME files, OK closes
// the final report, and xdg-mime no longer reports the type.
void IntegrationTest::RemovingTheAssociationTakesItsFilesAway()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    dialogs.BoxAnswers = {mrYes};
    form.InstallContextMenuBt->trigger();
    OpenOptionsMenu(form);
    QVERIFY(form.InstallContextMenuBt->isChecked());

    dialogs.BoxAnswers = {mrYes, mrOK};
    form.InstallContextMenuBt->trigger();
    QCOMPARE(dialogs.Boxes.size(), 3u);
    QCOMPARE(dialogs.Boxes[1].Instruction, "Remove for your user account...");
    QVERIFY(dialogs.Boxes[2].Instruction.startsWith("The association, the icon and the menu entries were removed."));
    QVERIFY(!QFile::exists(gTemp->Path("data/applications/pyxa.desktop")));
    QVERIFY(!QFile::exists(gTemp->Path("data/mime/packages/pyxa.xml")));
    QVERIFY(!QFile::exists(gTemp->Path("data/mime/application/x-pyxa.xml")));
    OpenOptionsMenu(form);
    QVERIFY(!form.InstallContextMenuBt->isChecked());
    QCOMPARE(XdgMime({"query", "filetype", gTemp->WriteFile("y.pyxa", "PYXA")}) == "application/x-pyxa", false);
}

// Each launcher file is written by the first trigger and removed by the second, with the menu
// opened before each so the mark matches the file; none of these actions shows a box.
void IntegrationTest::LaunchersFollowTheirCheckMarks()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    const std::pair<QAction*, QString> launchers[] = {
        {form.InstallDesktopBt, "Desktop/New Pyxa.desktop"},
        {form.InstallStartMenuBt, "data/applications/New Pyxa.desktop"},
        {form.InstallSendToBt, "data/nautilus/scripts/Open with Pyxa"},
    };
    for (const auto& [item, file] : launchers) {
        OpenOptionsMenu(form);
        item->trigger();
        QVERIFY2(QFile::exists(gTemp->Path(file)), qPrintable(file));
        OpenOptionsMenu(form);
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY2(!QFile::exists(gTemp->Path(file)), qPrintable(file));
    }
    QVERIFY(dialogs.Boxes.empty());
}

}  // namespace pyxa::test
