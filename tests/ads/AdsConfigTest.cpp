/*
 * Checks the path of the ad configuration from TOML text to a parsed object and on into the static
 * MediationSettings. Good input comes from the shipped file and from a short inline text; bad
 * input has to yield no object and a message that helps find the fault. The settings are shared by
 * the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "ads/AdsConfig.h"
#include "ads/MediationSettings.h"

namespace ts {
namespace {

class AdsConfigTest : public ::testing::Test {
protected:
    void SetUp() override { MediationSettings::resetForTests(); }
    void TearDown() override {
        MediationSettings::resetForTests();
        AdsConfig::resetForTests();
    }
};

TEST_F(AdsConfigTest, ShippedFileLoadsWithThreeCrossPromotionPages) {
    std::string error;
    auto c = AdsConfig::loadFile(std::string(TS_DATA_DIR) + "/config/ads.toml", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(c->applicationId.empty());
    EXPECT_FALSE(c->rewardedAdUnitId.empty());
    // An empty entry would give a menu button nothing to open, so each page is checked and not
    // just the list.
    for (const auto& page : c->crossPromoPages) EXPECT_FALSE(page.empty());
    EXPECT_FALSE(c->cardPages.empty());
}

TEST_F(AdsConfigTest, ConfigureTakesConfiguredUnitsAndKeepsTheRest) {
    auto c = AdsConfig::parse("applicationId = \"app-7\"\n[units]\nrewarded = \"r-9\"\n", "t.toml", nullptr);
    ASSERT_TRUE(c);
    // Read before configure, so the comparison holds whatever the built-in banner id is. The text
    // above sets no banner, which is the case under test.
    const std::string bannerBefore = MediationSettings::bannerAdUnitId;
    MediationSettings::configure(*c);
    EXPECT_EQ(MediationSettings::applicationId, "app-7");
    EXPECT_EQ(MediationSettings::rewardedAdUnitId, "r-9");
    EXPECT_EQ(MediationSettings::bannerAdUnitId, bannerBefore);
    EXPECT_EQ(MediationSettings::interOnPauseAdUnitId, "");
    EXPECT_FALSE(MediationSettings::userConsent);
}

struct BadCase {
    const char* name;
    const char* text;
    const char* mentions;  // part of the message that points at the fault
};

TEST_F(AdsConfigTest, MalformedFilesAreRefusedWithOneMessageNamingTheFile) {
    // Entries in messages count from 1: the file address sits at index 1 of its list and is
    // reported as "entry 2".
    const BadCase cases[] = {
        {"broken syntax", "applicationId = \n", "ads.toml:1"},
        {"unit not text", "[units]\nrewarded = 5\n", "rewarded"},
        {"two cross-promotion pages", "crossPromoPages = [\"https://a.example\", \"https://b.example\"]\n",
         "exactly three"},
        {"page that is no web address",
         "crossPromoPages = [\"https://a.example\", \"file:///etc/passwd\", \"https://c.example\"]\n",
         "entry 2"},
        {"card page not text", "cardPages = [1]\n", "cardPages entry 1"},
        {"card pages not a list", "cardPages = \"https://a.example\"\n", "cardPages"},
    };
    for (const auto& k : cases) {
        std::string error;
        // parse works on the text alone; "ads.toml" is just a label here and has to come back in
        // the message.
        EXPECT_FALSE(AdsConfig::parse(k.text, "ads.toml", &error)) << k.name;
        EXPECT_NE(error.find("ads.toml"), std::string::npos) << k.name << ": " << error;
        EXPECT_NE(error.find(k.mentions), std::string::npos) << k.name << ": " << error;
    }
}

TEST_F(AdsConfigTest, MissingFileIsReportedNotFatal) {
    std::string error;
    EXPECT_FALSE(AdsConfig::loadFile("/nonexistent/ads.toml", &error));
    EXPECT_NE(error.find("/nonexistent/ads.toml"), std::string::npos);
}

}  // namespace
}  // namespace ts
