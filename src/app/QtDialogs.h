/*
 * Declares the Qt implementation of the dialog interface. The class has no fields, so each
 * override stands alone and opens its dialog or form modally on the owner it is given.
 */
#pragma once
// The dialogs of the window, shown with Qt.

#include "Dialogs.h"

namespace pyxa {

class TQtDialogs : public TDialogs {
public:
    int TaskMessageBox(QWidget* owner, const QString& caption, const QString& instruction, const QString& content,
                       int icon, int buttons) override;
    QStringList OpenFiles(QWidget* owner, const TFileDialogRequest& request, bool multiple) override;
    QString SaveFile(QWidget* owner, const TFileDialogRequest& request) override;
    QString Folder(QWidget* owner, const QString& title) override;
    std::optional<QString> InputText(QWidget* owner, const QString& caption, const QString& prompt,
                                     const QString& preset) override;
    std::optional<QColor> Colour(QWidget* owner, const QColor& initial) override;
    TChangedOnDiskAnswer ChangedOnDisk(QWidget* owner, const QString& caption, const QString& fileName) override;
    void About(QWidget* owner) override;
    // requestCancel is passed through to the password form, so that form can raise the host's
    // cancel request.
    TPasswordAnswer Password(QWidget* owner, const TPasswordRequest& request, bool extracting,
                             const std::function<void()>& requestCancel) override;
};

}  // namespace pyxa
