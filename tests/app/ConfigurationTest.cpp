/*
 * Tests how the main window creates, rewrites and leaves alone its settings file, and how the
 * temp-dir mode chooses the folder that holds the working folder. init gives each test a fresh
 * temporary tree and points TMPDIR and XDG_CONFIG_HOME into it, so the system temp folder is tmp
 * below the tree and the settings file is expected at config/PyxaProject/Pyxa/pyxa.ini. A test may
 * write settings first, then starts a TMainForm with scripted dialogs, checks the container, and
 * closes the window. It then reads the file back, either as raw bytes or through TIniFile.
 */
#include "ConfigurationTest.h"

#include "MainForm.h"
#include "ScriptedDialogs.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

namespace pyxa::test {

namespace fs = std::filesystem;

namespace {

// Created in init and released in cleanup, so the helpers below work only while a test runs.
std::unique_ptr<QTemporaryDir> gTemp;

fs::path TempPath(const QString& name)
{
    // Turns a name relative to the temporary tree into a full path; for example, "tmp" gives
    // <tree>/tmp, which is the folder TMPDIR points at.
    return QDir(gTemp->path()).filePath(name).toStdString();
}

fs::path SettingsFile()
{
    // The settings path the tests expect the window to use, given the XDG_CONFIG_HOME that init
    // sets.
    return TempPath("config/PyxaProject/Pyxa/pyxa.ini");
}

void WriteSettings(const QString& text)
{
    // A fresh tree holds only tmp, so the folders must be created before the file can be opened. A
    // failing QVERIFY here ends only this helper, but it still records the failure for the test.
    fs::create_directories(SettingsFile().parent_path());
    QFile file(QString::fromStdString(SettingsFile().string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

QByteArray SettingsText()
{
    QFile file(QString::fromStdString(SettingsFile().string()));
    // A missing or unreadable file reads as empty bytes, so a comparison against expected text
    // fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Start(TMainForm& form)
{
    form.show();
    QCoreApplication::processEvents();
    // The second round handles events that were posted while the first round ran, so startup work
    // the window queues after show has finished before the test checks anything.
    QCoreApplication::processEvents();
}

}  // namespace

void ConfigurationTest::init()
{
    gTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(gTemp->isValid());
    QDir(gTemp->path()).mkdir("tmp");
    // Must be set before any window exists; mode 0 then puts the working folder below <tree>/tmp.
    qputenv("TMPDIR", QDir(gTemp->path()).filePath("tmp").toUtf8());
    // Redirects the configuration location so the settings file is created inside the temporary
    // tree.
    qputenv("XDG_CONFIG_HOME", QDir(gTemp->path()).filePath("config").toUtf8());
}

void ConfigurationTest::cleanup()
{
    gTemp.reset();
}

void ConfigurationTest::FirstRunWritesTheDefaults()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    // With no file present, startup writes the version and both defaults in exactly this order,
    // byte for byte.
    QCOMPARE(SettingsText(),
             QByteArray("[Pyxa]\nVersion=016000\n[Configuration]\nRestoreOriginalDate=1\nTempDirMode=0\n"));
    QVERIFY(form.Container.RestoreOriginalDate);
    // Only the parent is compared: the working folder itself is created inside the temp location.
    QCOMPARE(form.Container.WorkingFolder.Path().parent_path().string(), TempPath("tmp").string());
    QVERIFY(form.close());
}

void ConfigurationTest::TempDirModeChoosesTheWorkingFolder_data()
{
    QTest::addColumn<QString>("settings");  // %1 stands for an existing folder "custom"
    QTest::addColumn<QString>("base");      // folder expected to hold the working folder
    QTest::addColumn<int>("writtenMode");
    QTest::addColumn<QString>("writtenTempDir");  // empty: no TempDir key expected
    // Mode 0, an unknown mode, a non-numeric mode, and mode 2 with no usable TempDir (missing,
    // empty or not existing) all put the working folder under tmp and write mode 0 back.
    QTest::newRow("mode 0") << "TempDirMode=0\n"
                            << "tmp" << 0 << "";
    QTest::newRow("mode 1") << "TempDirMode=1\n"
                            << "config/PyxaProject/Pyxa" << 1 << "";
    // Mode 2 with an existing folder writes TempDir back with exactly one trailing separator,
    // whether or not the file had one.
    QTest::newRow("mode 2, folder") << "TempDirMode=2\nTempDir=%1\n"
                                    << "custom" << 2 << "%1/";
    QTest::newRow("mode 2, with separator") << "TempDirMode=2\nTempDir=%1/\n"
                                            << "custom" << 2 << "%1/";
    QTest::newRow("mode 2, no TempDir") << "TempDirMode=2\n"
                                        << "tmp" << 0 << "";
    QTest::newRow("mode 2, empty TempDir") << "TempDirMode=2\nTempDir=\n"
                                           << "tmp" << 0 << "";
    QTest::newRow("mode 2, missing folder") << "TempDirMode=2\nTempDir=%1/gone\n"
                                            << "tmp" << 0 << "";
    QTest::newRow("unknown mode") << "TempDirMode=7\n"
                                  << "tmp" << 0 << "";
    QTest::newRow("not a number") << "TempDirMode=two\n"
                                  << "tmp" << 0 << "";
}

void ConfigurationTest::TempDirModeChoosesTheWorkingFolder()
{
    QFETCH(QString, settings);
    QFETCH(QString, base);
    QFETCH(int, writtenMode);
    QFETCH(QString, writtenTempDir);
    const QString custom = QString::fromStdString(TempPath("custom").string());
    // Created for every row so that %1 always names an existing folder, while %1/gone never
    // exists.
    QDir(gTemp->path()).mkdir("custom");
    // For example, the row "mode 2, folder" writes TempDir=<tree>/custom into the file.
    WriteSettings("[Pyxa]\nVersion=016000\n[Configuration]\n" + QString(settings).replace("%1", custom));
    {
        // The form is destroyed at the closing brace, so the file below is read only after closing
        // has written it.
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        QCOMPARE(form.Container.WorkingFolder.Path().parent_path().string(), TempPath(base).string());
        QVERIFY(fs::is_directory(form.Container.WorkingFolder.Path()));
        QVERIFY(form.close());
    }
    const TIniFile written(SettingsFile());
    QCOMPARE(written.ReadString("Pyxa", "Version", ""), std::string("016000"));
    // -1 is a default that no row expects, so a missing key fails the comparison.
    QCOMPARE(written.ReadInteger("Configuration", "TempDirMode", -1), writtenMode);
    if (!writtenTempDir.isEmpty()) {
        const std::string expected = QString(writtenTempDir).replace("%1", custom).toStdString();
        QCOMPARE(written.ReadString("Configuration", "TempDir", ""), expected);
    }
}

void ConfigurationTest::RestoreOriginalDateReachesTheContainer()
{
    WriteSettings("[Pyxa]\nVersion=016000\n[Configuration]\nRestoreOriginalDate=0\n");
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        QVERIFY(!form.Container.RestoreOriginalDate);
        QVERIFY(form.close());
    }
    // The default of true means a missing key also fails; the value 0 from the file has to survive
    // the round trip.
    QVERIFY(!TIniFile(SettingsFile()).ReadBool("Configuration", "RestoreOriginalDate", true));
}

void ConfigurationTest::OtherVersionIsReplacedKeepingTheSettings()
{
    WriteSettings("[Pyxa]\nVersion=015000\nOld=x\n[Configuration]\nRestoreOriginalDate=0\nTempDirMode=1\n");
    // With owner write permission removed, the expected content still has to reach the file. The
    // old version and the key Old are dropped, and both settings are kept.
    fs::permissions(SettingsFile(), fs::perms::owner_write, fs::perm_options::remove);
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    QCOMPARE(SettingsText(),
             QByteArray("[Pyxa]\nVersion=016000\n[Configuration]\nRestoreOriginalDate=0\nTempDirMode=1\n"));
    QVERIFY(form.close());
}

void ConfigurationTest::CloseBeforeStartupLeavesTheFileAlone()
{
    const QByteArray settings("[Pyxa]\nVersion=016000\n[Configuration]\nRestoreOriginalDate=0\nTempDirMode=1\n");
    WriteSettings(QString::fromUtf8(settings));
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        // The setting is changed and the window is closed before it was ever shown; the file keeps
        // its bytes, so settings are not saved when startup never ran.
        form.Container.RestoreOriginalDate = true;
        form.close();
    }
    QCOMPARE(SettingsText(), settings);
}

}  // namespace pyxa::test
