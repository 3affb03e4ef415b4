/*
 * Checks the helpers that turn a numeric code into a message-box icon, a bit set into standard
 * buttons and a pressed button back into a result number. It also checks that SetUpTaskMessageBox
 * applies all of these together with capped texts.
 */
#include "TaskMessageBoxTest.h"

#include "TaskMessageBox.h"

#include <QTest>

namespace pyxa::test {

void TaskMessageBoxTest::IconCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("icon");
    // Each icon is listed for two codes; 0 and 82 must both give NoIcon.
    const QList<std::pair<int, QMessageBox::Icon>> table = {
        {81, QMessageBox::Information}, {106, QMessageBox::Information}, {84, QMessageBox::Warning},
        {107, QMessageBox::Warning},    {98, QMessageBox::Critical},     {105, QMessageBox::Critical},
        {99, QMessageBox::Question},    {104, QMessageBox::Question},    {0, QMessageBox::NoIcon},
        {82, QMessageBox::NoIcon}};
    for (const auto& [code, icon] : table)
        QTest::addRow("%d", code) << code << static_cast<int>(icon);
}

void TaskMessageBoxTest::IconCodes()
{
    QFETCH(int, code);
    QFETCH(int, icon);
    QCOMPARE(static_cast<int>(MessageIconFor(code)), icon);
}

void TaskMessageBoxTest::ButtonBitsAndResults()
{
    QCOMPARE(MessageButtonsFor(1 | 2 | 8), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(MessageButtonsFor(4 | 16), QMessageBox::Ok | QMessageBox::Retry);
    // An empty bit set still yields a lone Ok button rather than no buttons.
    QCOMPARE(MessageButtonsFor(0), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(MessageResultFor(QMessageBox::Ok), 1);
    QCOMPARE(MessageResultFor(QMessageBox::Cancel), 2);
    QCOMPARE(MessageResultFor(QMessageBox::Retry), 4);
    QCOMPARE(MessageResultFor(QMessageBox::Yes), 6);
    QCOMPARE(MessageResultFor(QMessageBox::No), 7);
    QCOMPARE(MessageResultFor(QMessageBox::NoButton), 0);
}

void TaskMessageBoxTest::TextsAreCapped()
{
    QMessageBox box;
    // The 3000-character text comes back at 2049 characters, while the 2049-character informative
    // text passes whole, so the cap is 2049 inclusive. The code 99 and the bits 1|2 map as in the
    // tests above.
    SetUpTaskMessageBox(box, "Caption", QString(3000, 'a'), QString(2049, 'b'), 99, 1 | 2);
    QCOMPARE(box.windowTitle(), QString("Caption"));
    QCOMPARE(box.text().size(), 2049);
    QCOMPARE(box.informativeText(), QString(2049, 'b'));
    QCOMPARE(box.icon(), QMessageBox::Question);
    QCOMPARE(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
}

}  // namespace pyxa::test
