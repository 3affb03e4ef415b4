// In the test binary a FakeHost question that the test scripted no answer for fails the test.

#include "support/FakeHost.h"

#include <gtest/gtest.h>

namespace pyxa::test {
namespace {

void FailTheRunningTest(const std::string& question)
{
    ADD_FAILURE() << "unexpected question, no answer scripted: " << question;
}

const bool kReporterInstalled = (ReportUnexpectedQuestion = FailTheRunningTest, true);

}  // namespace
}  // namespace pyxa::test
