/*
 * Drives the main window through scripted dialogs inside a fresh temporary folder for each test.
 * Each test queues answers on TScriptedDialogs before the call that will ask, calls the form's
 * handlers directly, and then checks model rows, button states, status text and files on disk.
 * Several tests save with one form inside a block and let it be destroyed, then open the saved
 * file with a second form, so the checks see only what reached disk. An unexpected dialog finds
 * its queue empty and fails the test.
 */
#include "MainFormTest.h"

#include "CatalogueModel.h"
#include "LogForm.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>

namespace pyxa::test {

namespace {

// Recreated by init and dropped by cleanup, so files written by one test never reach the next.
std::unique_ptr<TWindowFolder> gTemp;

}  // namespace

void MainFormTest::init()
{
    gTemp = std::make_unique<TWindowFolder>();
    // If the folder cannot be made, the test fails before it runs.
    QVERIFY(gTemp->IsValid());
}

void MainFormTest::cleanup()
{
    gTemp.reset();
}

void MainFormTest::AddedFilesSurviveSaveAndReopen()
{
    // The save answer below has no extension, while this expected path has one, so saving adds it.
    const QString target = gTemp->Path("packed.pyxa");
    {
        // The first form lives in this block so it is destroyed before the second form opens the
        // file.
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        QCOMPARE(form.StatusPanel3->text(), QString("New file with no name"));
        AddTwoFiles(form, dialogs, *gTemp);
        QCOMPARE(form.Model->rowCount(), 2);
        QVERIFY(form.SaveBt->isEnabled());
        QCOMPARE(form.StatusImageIndex1(), 2);
        dialogs.SaveAnswers.push_back(gTemp->Path("packed"));
        form.SaveBtClick();
        QCoreApplication::processEvents();
        QVERIFY(QFile::exists(target));
        QVERIFY(!form.SaveBt->isEnabled());
        QCOMPARE(form.windowTitle(), QString("Pyxa - \"packed\""));
        QCOMPARE(dialogs.FileRequests.back().Title, QString("Save Pyxa file..."));
        // No box answer is queued, so close must succeed without asking, because the save left
        // nothing unsaved.
        QVERIFY(form.close());
    }
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    dialogs.OpenAnswers.push_back({target});
    form.OpenBtClick();
    QCoreApplication::processEvents();
    QCOMPARE(form.Model->rowCount(), 2);
    // The reopened rows come back in the order the files were added.
    QCOMPARE(form.Model->index(0, 0).data().toString(), QString("one.txt"));
    QCOMPARE(form.Model->index(1, 0).data().toString(), QString("two.txt"));
    QVERIFY(form.GetBt->isEnabled());
    QCOMPARE(form.StatusImageIndex1(), 0);
}

void MainFormTest::SaveAsksBeforeOverwritingAnotherProgramsChange_data()
{
    // answer holds a TChangedOnDiskAnswer as an int and is cast back in the test. theirsKept says
    // whether the other program's file is still at the target path. saved says whether the window
    // counts as saved afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("theirsKept");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << int(TChangedOnDiskAnswer::Cancel) << true << false;
    QTest::newRow("overwrite") << int(TChangedOnDiskAnswer::Overwrite) << false << true;
    QTest::newRow("save as") << int(TChangedOnDiskAnswer::SaveAs) << true << true;
}

void MainFormTest::SaveAsksBeforeOverwritingAnotherProgramsChange()
{
    QFETCH(int, answer);
    QFETCH(bool, theirsKept);
    QFETCH(bool, saved);
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddTwoFiles(form, dialogs, *gTemp);
    const QString target = gTemp->Path("packed.pyxa");
    dialogs.SaveAnswers.push_back(target);
    form.SaveBtClick();
    QCoreApplication::processEvents();
    QVERIFY(!form.SaveBt->isEnabled());

    // Another program saves the container: same bytes, but a new file under the name.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray theirs = file.readAll();
    file.close();
    QVERIFY(QFile::remove(target));
    gTemp->WriteFile("packed.pyxa", theirs);

    // A third file makes the catalogue changed again, so the save button is live.
    dialogs.OpenAnswers.push_back({gTemp->WriteFile("three.txt", "third file")});
    form.AddFilesBtClick();
    // Queued only now, because the question belongs to the save. An empty queue afterwards proves
    // it was asked exactly once, since a second ask would fail on the empty queue.
    dialogs.ChangedOnDiskAnswers.push_back(TChangedOnDiskAnswer(answer));
    // Only the SaveAs answer leads to a name request. mine.pyxa then takes the container and
    // leaves the target as the other program wrote it.
    if (TChangedOnDiskAnswer(answer) == TChangedOnDiskAnswer::SaveAs)
        dialogs.SaveAnswers.push_back(gTemp->Path("mine.pyxa"));
    form.SaveBtClick();
    QCoreApplication::processEvents();
    QVERIFY(dialogs.ChangedOnDiskAnswers.empty());
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Cancel and SaveAs leave the target byte for byte as the other program wrote it, while
    // Overwrite replaces it.
    QCOMPARE(after.readAll() == theirs, theirsKept);
    QCOMPARE(form.SaveBt->isEnabled(), !saved);
    QCOMPARE(form.StatusPanel3->text().startsWith("File \""), saved);
}

void MainFormTest::CloseQuestion_data()
{
    // Each answer is the box result the row name describes. saved means closing.pyxa exists
    // afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel keeps the window") << 2 << false << false;
    QTest::newRow("No closes without saving") << 7 << true << false;
    QTest::newRow("Yes saves, then closes") << 6 << true << true;
}

void MainFormTest::CloseQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    const QString target = gTemp->Path("closing.pyxa");
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddTwoFiles(form, dialogs, *gTemp);
    dialogs.BoxAnswers.push_back(answer);
    // Queued in every row. A leftover answer fails nothing, because only a dialog that finds its
    // queue empty does.
    dialogs.SaveAnswers.push_back(target);
    form.close();
    QCoreApplication::processEvents();
    // Exactly one box in every row, so saving after Yes asks no further question.
    QCOMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Instruction, QString("File was not saved."));
    QCOMPARE(dialogs.Boxes[0].Buttons, 1 | 2 | 8);
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(QFile::exists(target), saved);
}

void MainFormTest::OpenQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Cancel keeps the catalogue") << 2 << false << false;
    QTest::newRow("No opens without saving") << 7 << false << true;
    QTest::newRow("Yes saves, then opens") << 6 << true << true;
}

void MainFormTest::OpenQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    // other.pyxa is saved with a single item, so afterwards the row count tells which catalogue is
    // showing.
    const QString other = gTemp->Path("other.pyxa");
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        dialogs.OpenAnswers.push_back({gTemp->WriteFile("single.txt", "alone")});
        form.AddFilesBtClick();
        dialogs.SaveAnswers.push_back(other);
        form.SaveBtClick();
        QCoreApplication::processEvents();
    }
    const QString target = gTemp->Path("unsaved.pyxa");
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddTwoFiles(form, dialogs, *gTemp);
    dialogs.BoxAnswers.push_back(answer);
    dialogs.SaveAnswers.push_back(target);
    dialogs.OpenAnswers.push_back({other});
    // The log is shown and rearranging is allowed, so the checks below can tell whether opening
    // reset the window.
    form.LogForm->show();
    form.AllowRearrangBt->setChecked(true);
    form.OpenBtClick();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.Boxes.size(), size_t(1));
    QCOMPARE(dialogs.Boxes[0].Instruction, QString("File was not saved."));
    QCOMPARE(QFile::exists(target), saved);
    QCOMPARE(form.Model->rowCount(), opened ? 1 : 2);
    // In the Cancel row the window keeps the unsaved catalogue, which has no file name.
    QCOMPARE(form.Container.FileName().string(), opened ? other.toStdString() : std::string());
    // Opening returns the window to the state of a new container first.
    QCOMPARE(form.LogForm->isVisible(), !opened);
    QCOMPARE(form.AllowRearrangBt->isChecked(), !opened);
}

void MainFormTest::LockTogglesTitleAndCommands()
{
    TScriptedDialogs dialogs;
    TMainForm form(dialogs, {});
    Start(form);
    AddTwoFiles(form, dialogs, *gTemp);
    QVERIFY(form.AddFilesBt->isEnabled());
    form.LockPyxaBt->trigger();
    QVERIFY(form.Container.Locked());
    QCOMPARE(form.windowTitle(), QString("Pyxa - File Packer [Read-only]"));
    QCOMPARE(form.StatusPanel3->text(), QString("Pyxa file is LOCKED."));
    // Locking disables adding but not extracting.
    QVERIFY(!form.AddFilesBt->isEnabled());
    QVERIFY(!form.AddFoldersBt->isEnabled());
    QVERIFY(form.GetBt->isEnabled());
    // No open answer is queued, so on the locked form this must neither ask nor add.
    form.AddFilesBtClick();
    QCOMPARE(form.Model->rowCount(), 2);
    form.LockPyxaBt->trigger();
    QVERIFY(!form.Container.Locked());
    QCOMPARE(form.windowTitle(), QString("Pyxa - File Packer"));
    QCOMPARE(form.StatusPanel3->text(), QString("Pyxa file is unlocked."));
    QVERIFY(form.AddFilesBt->isEnabled());
    QVERIFY(form.Container.ModifiedInd);
}

void MainFormTest::WorkingFolderGoesAtExit()
{
    std::filesystem::path folder;
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        // Checked after the block, once the form has been closed and destroyed.
        folder = form.Container.WorkingFolder.Path();
        QVERIFY(std::filesystem::is_directory(folder));
        QCOMPARE(folder.parent_path().string(), gTemp->Path("tmp").toStdString());
        QVERIFY(form.close());
    }
    QVERIFY(!std::filesystem::exists(folder));
}

void MainFormTest::CommandLineOpensOnlyPyxaFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opened");
    // The extension check ignores case: B.PYXA opens like a.pyxa, and c.zip does not.
    QTest::newRow("lower case") << "a.pyxa" << true;
    QTest::newRow("upper case") << "B.PYXA" << true;
    QTest::newRow("other extension") << "c.zip" << false;
}

void MainFormTest::CommandLineOpensOnlyPyxaFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, opened);
    const QString made = gTemp->Path("made.pyxa");
    {
        TScriptedDialogs dialogs;
        TMainForm form(dialogs, {});
        Start(form);
        AddTwoFiles(form, dialogs, *gTemp);
        dialogs.SaveAnswers.push_back(made);
        form.SaveBtClick();
        QCoreApplication::processEvents();
    }
    const QString argument = gTemp->Path(name);
    // One real two-item container is renamed for each row, so only the name differs between rows.
    QVERIFY(QFile::rename(made, argument));
    TScriptedDialogs dialogs;
    // The path arrives in the form's argument list, as it would from the command line.
    TMainForm form(dialogs, {argument});
    Start(form);
    QCoreApplication::processEvents();
    // A count of 0 means the file was not opened and the catalogue is still new.
    QCOMPARE(form.Model->rowCount(), opened ? 2 : 0);
}

}  // namespace pyxa::test
