/*
 * Checks which addresses Application::openUrl accepts and what each call leaves behind. An
 * accepted address is logged and recorded; a refused one gives a single error line and no record.
 * The log history outlives a test, so each check notes the last sequence number first and looks
 * only at newer lines. Application's own state is reset around each test and put in headless mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application/Application.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetForTests();
        Application::setHeadless(true);
    }
    void TearDown() override { Application::resetForTests(); }

    // Adds the condition as 0 or 1, so only error lines newer than seq count.
    static int errorsSince(std::uint64_t seq) {
        int n = 0;
        for (const auto& line : Log::history()) n += line.seq > seq && line.level == LogLevel::Error;
        return n;
    }
};

TEST_F(ApplicationTest, RefusesAnythingButPlainWebAddresses) {
    // Other schemes, missing hosts, a single slash, spaces, control characters and letters outside
    // ASCII: each case has to be refused on its own.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http://a b",
        "\"; rm -rf /\"",
        "",
        "http://",
        "https:///etc/passwd",
        "ftp://example.com",
        "http:/example.com",
        "--help",
        "https://example.com/\nsecond line",
        "https://example.com/\x1b[31m",
        "https://exämple.com",
        " https://example.com",
    };
    for (const auto& url : refused) {
        const auto seq = Log::lastSeq();
        Application::openUrl(url);
        EXPECT_EQ(errorsSince(seq), 1) << url;
        EXPECT_FALSE(Log::containsSince("open url: " + url, seq)) << url;
    }
    EXPECT_TRUE(Application::lastOpenedUrls().empty());
}

TEST_F(ApplicationTest, RefusalMessageKeepsControlCharactersOffTheConsole) {
    const auto seq = Log::lastSeq();
    // Holds an escape (0x1b) and a newline (0x0a), both below the 0x20 tested for. The cast
    // matters where char is signed, as bytes from 0x80 up would otherwise count as negative.
    Application::openUrl("javascript:\x1b[2J\n");
    for (const auto& line : Log::history()) {
        if (line.seq <= seq) continue;
        for (const char c : line.text) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    }
}

TEST_F(ApplicationTest, HeadlessOpensAreLoggedAndRecorded) {
    // The scheme is matched in upper, lower or mixed case, but the address is kept as given. The
    // recorded list must equal this one in spelling and order.
    const std::vector<std::string> accepted = {
        "https://example.com/x?y=1",
        "HTTP://Example.com",
        "hTTpS://play.example.com/store/apps/details?id=com.example.game&hl=en#top",
    };
    for (const auto& url : accepted) {
        const auto seq = Log::lastSeq();
        Application::openUrl(url);
        EXPECT_TRUE(Log::containsSince("open url: " + url, seq)) << url;
        EXPECT_EQ(errorsSince(seq), 0) << url;
    }
    EXPECT_EQ(Application::lastOpenedUrls(), accepted);
}

TEST_F(ApplicationTest, QuitRequestAndPlatformFlags) {
    EXPECT_FALSE(Application::quitRequested());
    // Only raises a flag: the process runs on, and clearQuitRequest takes the request back.
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::clearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());

    EXPECT_FALSE(Application::isAndroid());
    Application::setPlatformAndroid(true);
    EXPECT_TRUE(Application::isAndroid());
}

}  // namespace
}  // namespace ts
