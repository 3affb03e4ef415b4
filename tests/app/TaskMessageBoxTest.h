#pragma once
// The task message box: icon codes, button bits and results, capped texts.

#include <QObject>

namespace pyxa::test {

class TaskMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void IconCodes_data();
    void IconCodes();
    void ButtonBitsAndResults();
    void TextsAreCapped();
};

}  // namespace pyxa::test
