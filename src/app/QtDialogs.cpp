/*
 * Implements the dialog interface with Qt's standard dialogs and the program's own forms, each
 * modal on the owner window. A cancel is reported by the shape of the result: an empty list or
 * string from the file and folder pickers, nullopt from the text and colour questions, and Cancel
 * from the changed-on-disk question.
 */
#include "QtDialogs.h"

#include "AboutForm.h"
#include "PassForm.h"
#include "TaskMessageBox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pyxa {

int TQtDialogs::TaskMessageBox(QWidget* owner, const QString& caption, const QString& instruction,
                               const QString& content, int icon, int buttons)
{
    return ShowTaskMessageBox(owner, caption, instruction, content, icon, buttons);
}

QStringList TQtDialogs::OpenFiles(QWidget* owner, const TFileDialogRequest& request, bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(owner, request.Title, request.ProposedName, request.Filter);
    // On cancel, the single-file picker also returns an empty list, the same as the multiple one.
    const QString file = QFileDialog::getOpenFileName(owner, request.Title, request.ProposedName, request.Filter);
    return file.isEmpty() ? QStringList() : QStringList {file};
}

QString TQtDialogs::SaveFile(QWidget* owner, const TFileDialogRequest& request)
{
    return QFileDialog::getSaveFileName(owner, request.Title, request.ProposedName, request.Filter);
}

QString TQtDialogs::Folder(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title);
}

std::optional<QString> TQtDialogs::InputText(QWidget* owner, const QString& caption, const QString& prompt,
                                             const QString& preset)
{
    // The flag separates a cancel from an accepted empty entry: an empty text that was accepted
    // comes back as an empty string, not as nullopt.
    bool accepted = false;
    const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, preset, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<QColor> TQtDialogs::Colour(QWidget* owner, const QColor& initial)
{
    // QColorDialog returns an invalid colour when it is cancelled.
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

TChangedOnDiskAnswer TQtDialogs::ChangedOnDisk(QWidget* owner, const QString& caption, const QString& fileName)
{
    QMessageBox box(
        QMessageBox::Warning, caption,
        QObject::tr("The file \"%1\" was changed by another program since it was opened here.").arg(fileName),
        QMessageBox::NoButton, owner);
    box.setInformativeText(
        QObject::tr("Overwrite replaces those changes with yours; Save As keeps them and saves yours elsewhere."));
    QPushButton* overwrite = box.addButton(QObject::tr("&Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QObject::tr("Save &As..."), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    // The buttons are told apart by pointer. Any other way of closing, Cancel included, counts as
    // Cancel.
    if (box.clickedButton() == overwrite)
        return TChangedOnDiskAnswer::Overwrite;
    if (box.clickedButton() == saveAs)
        return TChangedOnDiskAnswer::SaveAs;
    return TChangedOnDiskAnswer::Cancel;
}

void TQtDialogs::About(QWidget* owner)
{
    TAboutForm form(owner);
    form.exec();
}

TPasswordAnswer TQtDialogs::Password(QWidget* owner, const TPasswordRequest& request, bool extracting,
                                     const std::function<void()>& requestCancel)
{
    // Prepare must run before exec, and Answer is read after the form closes. The cancel callback
    // is handed on to the form.
    TPassForm form(*this, requestCancel, owner);
    form.Prepare(request, extracting);
    form.exec();
    return form.Answer();
}

}  // namespace pyxa
