/*
 * Checks what the check macros do when their condition fails: leave the function, return the given
 * value, log an error once per site, or stop the process. Small probe functions each hold one
 * check, and the tests call them with good and broken input, then count calls or search the log
 * history. Since a site reports once per process, a test that counts log lines needs a probe that
 * has not failed earlier.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Check.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

// Each function is its own check site, so each reports at most once for the whole process.
int stepsTaken = 0;
void stepUnless(bool broken) {
    TS_CHECK(!broken, "the probe is broken; mend it first");
    ++stepsTaken;
}
int valueUnless(bool broken) {
    TS_CHECK(!broken, "no value for a broken probe", -1);
    return 7;
}
// The message is a comma expression that counts its own evaluations. Its parentheses keep the
// preprocessor from splitting it into two macro arguments.
std::string messageBuiltOnFailure(bool broken, int* built) {
    TS_CHECK(!broken, (++*built, std::string("built when it fails")), std::string("skipped"));
    return "ran";
}

// Counts error lines newer than the given sequence number, so lines logged by earlier tests stay
// out.
std::size_t linesHolding(std::string_view text, std::uint64_t since) {
    std::size_t n = 0;
    for (const LogLine& l : Log::history())
        if (l.seq > since && l.level == LogLevel::Error && l.text.find(text) != std::string::npos) ++n;
    return n;
}

TEST(CheckTest, AFailedCheckSkipsTheRestOfTheStepAndReportsOnceWithTheConditionAndTheFix) {
    const std::uint64_t since = Log::lastSeq();
    stepsTaken = 0;
    stepUnless(false);
    EXPECT_EQ(stepsTaken, 1);
    stepUnless(true);
    // The second failure at the same site must skip the step again but add no second log line.
    stepUnless(true);
    EXPECT_EQ(stepsTaken, 1);  // neither broken step went on
    // The searched text ends before the line number, so moving the probe within the file does not
    // matter.
    EXPECT_EQ(linesHolding("check failed: !broken (CheckTest.cpp:", since), 1u);
    EXPECT_EQ(linesHolding("the probe is broken; mend it first", since), 1u);
    stepUnless(false);
    EXPECT_EQ(stepsTaken, 2);  // a later sound step runs as before
}

TEST(CheckTest, AFunctionWithAResultReturnsTheGivenValue) {
    const struct {
        bool broken;
        int expected;
    } cases[] = {{false, 7}, {true, -1}, {true, -1}, {false, 7}};
    // The second broken call shows that the fallback value is returned on each failure, not just
    // on the one that gets reported.
    for (const auto& c : cases) EXPECT_EQ(valueUnless(c.broken), c.expected) << c.broken;
}

TEST(CheckTest, TheMessageIsBuiltOnlyWhenTheCheckFails) {
    int built = 0;
    EXPECT_EQ(messageBuiltOnFailure(false, &built), "ran");
    EXPECT_EQ(built, 0);
    EXPECT_EQ(messageBuiltOnFailure(true, &built), "skipped");
    EXPECT_EQ(built, 1);
}

TEST(CheckDeathTest, WhereNoStepCanBeSkippedTheProcessStopsWithTheSameLine) {
    // The threadsafe style runs the statement in a freshly started copy of the test binary, so the
    // abort does not end this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        TS_CHECK_OR_ABORT(1 + 1 == 3, "arithmetic is off; check the compiler"),
        "check failed: 1 \\+ 1 == 3 \\(CheckTest.cpp:[0-9]+\\): arithmetic is off; check the compiler");
}

}  // namespace
}  // namespace ts
