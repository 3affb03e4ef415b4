/*
 * Checks how FakeHost answers each kind of question, once with no answer scripted and once with a
 * cancel scripted. Each QuestionCase supplies the text the failure must contain, a function that
 * queues a cancel answer, and a function that asks once and says whether the answer was a cancel.
 */
#include "support/FakeHost.h"
#include "support/NamedCase.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace pyxa::test {
namespace {

using test::PrintTo;

struct QuestionCase {
    const char* Name;
    const char* Reported;  // how the failure names the question
    void (*ScriptCancel)(FakeHost& host);
    bool (*AskIsCancelled)(FakeHost& host);  // asks once; whether the answer was a cancel
};

const QuestionCase kQuestions[] = {
    {"Box", "box \"Replace?\"", [](FakeHost& host) { host.BoxAnswers.push_back(mrNone); },
     [](FakeHost& host) { return host.TaskMessageBox("Replace?", "", miQuestion, mbYes | mbNo) == mrNone; }},
    {"Password", "password \"Which?\"",
     [](FakeHost& host) { host.PasswordAnswers.push_back(FakeHost::kCancelledPassword); },
     [](FakeHost& host) {
         // A cancelled password must both come back not accepted and set the host's cancel flag.
         return !host.AskPassword({2, "Which?", true, false}).Accepted && host.CancelRequested();
     }},
    {"SaveTarget", "save target for \"box.pyxa\"", [](FakeHost& host) { host.SaveTargets.push_back(""); },
     [](FakeHost& host) { return host.AskSaveTarget({"box.pyxa"}).empty(); }},
};

class FakeHostQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(FakeHostQuestion, UnscriptedFailsTheTestAndIsCancelled)
{
    FakeHost host;
    bool cancelled = false;
    // EXPECT_NONFATAL_FAILURE requires exactly one nonfatal failure whose message contains
    // Reported, here raised by the reporter FakeHost.cpp installs, and the answer must still read
    // as a cancel.
    EXPECT_NONFATAL_FAILURE(cancelled = GetParam().AskIsCancelled(host), GetParam().Reported);
    EXPECT_TRUE(cancelled);
}

TEST_P(FakeHostQuestion, ScriptedCancelIsAnsweredQuietly)
{
    FakeHost host;
    GetParam().ScriptCancel(host);
    EXPECT_TRUE(GetParam().AskIsCancelled(host));
}

// The case's Name ends each test name, as in
// Questions/FakeHostQuestion.ScriptedCancelIsAnsweredQuietly/Box.
INSTANTIATE_TEST_SUITE_P(Questions, FakeHostQuestion, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<QuestionCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace pyxa::test
