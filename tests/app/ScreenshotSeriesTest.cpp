/*
 * Checks how numbered screenshot names are built and how the command line options for a series of
 * screenshots and a fixed frame time are read.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace ts {
namespace {

TEST(ScreenshotSeriesTest, NumberedNamesFillOnlyTheirOneNumber) {
    struct Case {
        const char* pattern;
        long long n;
        const char* expected;  // "" when the pattern is refused
    };
    // A width is a minimum, so "%2d" still prints 12345 in full. Refused are patterns with no
    // number, with two, with another conversion, with an unfinished one or with a width too large
    // to hold; each gives an empty name.
    for (Case c : {Case{"shot-%04d.png", 7, "shot-0007.png"}, Case{"shot-%d.png", 123, "shot-123.png"},
                   Case{"%2d", 12345, "12345"}, Case{"shot.png", 1, ""}, Case{"shot-%s.png", 1, ""},
                   Case{"a%04d-%d.png", 1, ""}, Case{"shot-%n.png", 1, ""}, Case{"shot-%04", 1, ""},
                   Case{"shot-%99999999999999999999d.png", 1, ""}})
        EXPECT_EQ(numberedFileName(c.pattern, c.n), c.expected) << c.pattern;
}

TEST(ScreenshotSeriesTest, ASeriesNeedsANumberedNameAndAFixedClockComesWithDt) {
    // The name has no place for a number, so every picture of the series would overwrite the one
    // before.
    ParsedCommandLine bad =
        parseCommandLine({"--frames", "10", "--screenshot", "shot.png", "--screenshot-every", "2"});
    EXPECT_NE(bad.error.find("--screenshot-every"), std::string::npos) << bad.error;
    ParsedCommandLine zero =
        parseCommandLine({"--frames", "10", "--screenshot", "s%d.png", "--screenshot-every", "0"});
    EXPECT_FALSE(zero.error.empty());
    ParsedCommandLine ok = parseCommandLine(
        {"--frames", "10", "--screenshot", "s%03d.png", "--screenshot-every", "2", "--dt", "0.05"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.screenshotEvery, 2);
    EXPECT_TRUE(ok.options.fixedFrameTime);
    EXPECT_DOUBLE_EQ(ok.options.frameSeconds, 0.05);
    EXPECT_FALSE(parseCommandLine({"--frames", "10"}).options.fixedFrameTime);
}

}  // namespace
}  // namespace ts
