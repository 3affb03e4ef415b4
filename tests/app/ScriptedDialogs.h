#pragma once
// The dialog seam for tests: records what would have been shown and answers from queues. A
// dialog with its queue empty was not expected: it fails the test and answers as cancelled.

#include "Dialogs.h"

#include <QTest>

#include <deque>
#include <functional>
#include <vector>

namespace pyxa::test {

struct TShownBox {
    QString Caption;
    QString Instruction;
    QString Content;
    int Icon = 0;
    int Buttons = 0;
};

class TScriptedDialogs : public TDialogs {
public:
    int TaskMessageBox(QWidget*, const QString& caption, const QString& instruction, const QString& content, int icon,
                       int buttons) override
    {
        Boxes.push_back({caption, instruction, content, icon, buttons});
        return Next(BoxAnswers, "box \"" + instruction + "\"");
    }
    QStringList OpenFiles(QWidget*, const TFileDialogRequest& request, bool) override
    {
        FileRequests.push_back(request);
        return Next(OpenAnswers, "open dialog \"" + request.Title + "\"");
    }
    QString SaveFile(QWidget*, const TFileDialogRequest& request) override
    {
        FileRequests.push_back(request);
        return Next(SaveAnswers, "save dialog \"" + request.Title + "\"");
    }
    QString Folder(QWidget*, const QString& title) override
    {
        return Next(FolderAnswers, "folder dialog \"" + title + "\"");
    }
    std::optional<QString> InputText(QWidget*, const QString& caption, const QString& prompt,
                                     const QString& preset) override
    {
        InputRequests.push_back({caption, prompt, preset});
        const QString answer = Next(InputAnswers, "input \"" + prompt + "\"");
        return answer.isNull() ? std::nullopt : std::optional<QString>(answer);
    }
    std::optional<QColor> Colour(QWidget*, const QColor& initial) override
    {
        ColourRequests.push_back(initial);
        const QColor answer = Next(ColourAnswers, "colour dialog");
        return answer.isValid() ? std::optional<QColor>(answer) : std::nullopt;
    }
    TChangedOnDiskAnswer ChangedOnDisk(QWidget*, const QString&, const QString& fileName) override
    {
        return Next(ChangedOnDiskAnswers, "changed-on-disk question for \"" + fileName + "\"");
    }
    void About(QWidget*) override { ++AboutShown; }
    TPasswordAnswer Password(QWidget*, const TPasswordRequest& request, bool,
                             const std::function<void()>& requestCancel) override
    {
        PasswordRequests.push_back(request);
        if (WhilePasswordAsked)
            WhilePasswordAsked();
        TPasswordAnswer answer = Next(PasswordAnswers, "password \"" + QString::fromStdString(request.Label) + "\"");
        if (!answer.Accepted && requestCancel)
            requestCancel();
        return answer;
    }

    std::vector<TShownBox> Boxes;
    std::vector<TFileDialogRequest> FileRequests;
    std::vector<TPasswordRequest> PasswordRequests;
    std::vector<QStringList> InputRequests;                 // caption, prompt, preset
    std::deque<int> BoxAnswers;                             // mrNone: the user closes the box
    std::deque<QStringList> OpenAnswers;                    // empty: the user cancels
    std::deque<QString> SaveAnswers;                        // empty: the user cancels
    std::deque<QString> FolderAnswers;                      // empty: the user cancels
    std::deque<TPasswordAnswer> PasswordAnswers;            // not Accepted: the user cancels
    std::deque<TChangedOnDiskAnswer> ChangedOnDiskAnswers;  // none scripted: the test fails
    int AboutShown = 0;
    std::function<void()> WhilePasswordAsked;  // runs while the password dialog would be open
    std::deque<QString> InputAnswers;          // a null QString answers as a cancelled dialog
    std::vector<QColor> ColourRequests;        // the colour each dialog started from
    std::deque<QColor> ColourAnswers;          // an invalid QColor answers as a cancelled dialog

private:
    // The next scripted answer; a value-initialised one, as a cancelled dialog gives, when none is left.
    template <typename T>
    static T Next(std::deque<T>& queue, const QString& question)
    {
        if (queue.empty()) {
            QTest::qFail(qPrintable("unexpected " + question + ", no answer scripted"), __FILE__, __LINE__);
            return T {};
        }
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace pyxa::test
