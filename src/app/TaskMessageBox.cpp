/*
 * Translates the program's icon codes, button bits and result codes to and from QMessageBox
 * values, and builds a modal box from them. SetUpTaskMessageBox fills a box with plain,
 * length-capped texts without showing it, so a caller can adjust the box first; ShowTaskMessageBox
 * runs that box modally and turns the clicked button back into a result code.
 */
#include "TaskMessageBox.h"

#include "support/Host.h"

namespace pyxa {

QMessageBox::Icon MessageIconFor(int iconCode)
{
    switch (iconCode) {
    case miInformation:
    // Each icon is reached both from its named code and from a second numeric code; any other code
    // shows no icon.
    case 106: return QMessageBox::Information;
    case miWarning:
    case 107: return QMessageBox::Warning;
    case miError:
    case 105: return QMessageBox::Critical;
    case miQuestion:
    case 104: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons MessageButtonsFor(int buttons)
{
    QMessageBox::StandardButtons result;
    if (buttons & mbYes)
        result |= QMessageBox::Yes;
    if (buttons & mbNo)
        result |= QMessageBox::No;
    if (buttons & mbOK)
        result |= QMessageBox::Ok;
    if (buttons & mbCancel)
        result |= QMessageBox::Cancel;
    if (buttons & mbRetry)
        result |= QMessageBox::Retry;
    if (result == QMessageBox::NoButton)
        result = QMessageBox::Ok;
    return result;
}

int MessageResultFor(QMessageBox::StandardButton clicked)
{
    switch (clicked) {
    case QMessageBox::Ok: return mrOK;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    // Any button not made by MessageButtonsFor, NoButton included, gives mrNone.
    default: return mrNone;
    }
}

QString LimitMessageText(const QString& text)
{
    // Counted in QString units: a 3000-unit text keeps its first 2049, a shorter one comes back
    // whole.
    return text.left(kMessageTextLimit);
}

void SetUpTaskMessageBox(QMessageBox& box, const QString& caption, const QString& instruction, const QString& content,
                         int icon, int buttons)
{
    box.setWindowTitle(caption);
    // Plain text keeps markup-like characters in container or file names from being rendered as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(LimitMessageText(instruction));
    box.setInformativeText(LimitMessageText(content));
    box.setIcon(MessageIconFor(icon));
    box.setStandardButtons(MessageButtonsFor(buttons));
}

int ShowTaskMessageBox(QWidget* owner, const QString& caption, const QString& instruction, const QString& content,
                       int icon, int buttons)
{
    QMessageBox box(owner);
    SetUpTaskMessageBox(box, caption, instruction, content, icon, buttons);
    box.exec();
    // The clicked button object is first turned back into its StandardButton so the switch above
    // can map it.
    return MessageResultFor(box.standardButton(box.clickedButton()));
}

}  // namespace pyxa
