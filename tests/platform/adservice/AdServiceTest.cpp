/*
 * Drives the ad service through a headless world: loading, showing, closing, and the placement
 * components that do this for their objects. Time passes only by running frames, so a load, a
 * close delay or a video has to be run out before its effect can be expected. Full-screen ads
 * appear as objects in the world, where the tests find their buttons by path and click them. The
 * service and the settings with the "RemoteConfigCheck" switch are process-wide and are reset
 * around each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/adservice/AdPlacements.h"
#include "platform/adservice/HouseAdService.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"

namespace ts {
namespace {

constexpr double kDt = 1.0 / 60.0;

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTests();
        AdService::resetForTests();
    }
    void TearDown() override {
        AdService::resetForTests();
        Settings::resetForTests();
    }
    // Runs enough frames to cover the time, rounding up: 0.11 s takes seven. The 1e-9 keeps a sum
    // that lands a hair below its target from costing one frame more, so 0.1 s stays at six.
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kDt) world.runFrame(kDt);
    }
    AdService& ads() { return AdService::instance(); }
    World world;
};

TEST_F(AdServiceTest, OnlySwitchValueOneLetsBannersAndInterstitialsShow) {
    // The empty value means the key was never written. It has to come first, because the loop does
    // not reset the settings and a written key would stay for the later cases.
    const std::optional<int> cases[] = {std::nullopt, 0, 2, -1, 1};
    for (const auto& value : cases) {
        AdService::resetForTests();
        if (value) Settings::setInt("RemoteConfigCheck", *value);
        // An empty optional compares unequal to 1, so a missing key is expected to keep ads off.
        const bool on = value == 1;
        ads().loadInterstitial("inter");
        // The load must be over, or the interstitial would stay away for that reason and the
        // switch would go untested.
        run(HouseAdService::kLoadSeconds + 0.1);
        ads().showInterstitial("inter");
        ads().showBanner(BannerSlot::Standard, "banner", AdPosition::Top, {300, 40});
        world.runFrame(kDt);
        EXPECT_EQ(ads().interstitialShowing(), on) << value.value_or(-99);
        EXPECT_EQ(ads().bannerShowing(BannerSlot::Standard), on) << value.value_or(-99);
        // Takes down what the case with value 1 put up; the frame after it lets the closing take
        // effect.
        ads().closeFullScreen();
        ads().hideBanner(BannerSlot::Standard);
        world.runFrame(kDt);
    }
}

TEST_F(AdServiceTest, ShowBeforeLoadFinishedShowsNothingAndCloseComesAfterItsDelay) {
    Settings::setInt("RemoteConfigCheck", 1);
    ads().loadInterstitial("inter");
    ads().showInterstitial("inter");
    EXPECT_FALSE(ads().interstitialShowing());
    run(HouseAdService::kLoadSeconds * 0.5);
    ads().showInterstitial("inter");
    EXPECT_FALSE(ads().interstitialShowing());
    // A unit that was never loaded: asking for it must not make it ready, nor upset the load of
    // "inter", now halfway.
    ads().showInterstitial("other-unit");
    // Completes the load time counted from loadInterstitial, with three frames to spare.
    run(HouseAdService::kLoadSeconds * 0.5 + 0.05);
    EXPECT_FALSE(ads().isInterstitialReady("other-unit"));
    ads().showInterstitial("inter");
    // Stops the test here if nothing shows, since the next line uses the object it finds without a
    // null check.
    ASSERT_TRUE(ads().interstitialShowing());

    GameObject* close = world.findByName("HouseInterstitial")->find("Card/Close");
    ASSERT_NE(close, nullptr);
    // Up to 0.1 s before the delay ends the button is hidden; the 0.2 s below carry on to 0.1 s
    // after it.
    run(HouseAdService::kCloseDelaySeconds - 0.1);
    EXPECT_FALSE(close->activeInHierarchy());
    run(0.2);
    ASSERT_TRUE(close->activeInHierarchy());
    ASSERT_TRUE(close->getComponent<Button>()->click());
    world.runFrame(kDt);
    EXPECT_FALSE(ads().interstitialShowing());
}

TEST_F(AdServiceTest, RewardedVideoPaysOnlyWhenWatchedToTheEndAndIgnoresTheSwitch) {
    // The value that keeps banners and interstitials off, so a video that plays here does not
    // depend on the switch.
    Settings::setInt("RemoteConfigCheck", 0);
    int completed = 0;
    const int id = ads().addRewardedVideoCompletedListener([&] { ++completed; });

    // Closed one frame before its end: nothing.
    ads().loadRewardedVideo("video");
    run(HouseAdService::kLoadSeconds + 0.05);
    ads().showRewardedVideo();
    ASSERT_TRUE(ads().rewardedVideoShowing());
    // Stops 0.1 s short of the end, so the click below is an early close.
    run(HouseAdService::kVideoSeconds - 0.1);
    world.findByName("HouseRewardedVideo")->find("Close")->getComponent<Button>()->click();
    // A whole video length after the close: a payout still pending from the closed video would
    // arrive in this time.
    run(HouseAdService::kVideoSeconds);
    EXPECT_FALSE(ads().rewardedVideoShowing());
    EXPECT_EQ(completed, 0);

    // The next video was loading meanwhile; watched through it pays once and leaves by itself.
    ads().showRewardedVideo();
    ASSERT_TRUE(ads().rewardedVideoShowing());
    // The overlay stays for kLingerSeconds after the video ends, so both spans must pass before it
    // is gone.
    run(HouseAdService::kVideoSeconds + HouseAdOverlay::kLingerSeconds + 0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ads().rewardedVideoShowing());

    // From here a finished video has no listener to call, and the count has to stay at 1.
    ads().removeRewardedVideoCompletedListener(id);
    ads().showRewardedVideo();
    run(HouseAdService::kVideoSeconds + 0.2);
    EXPECT_EQ(completed, 1);
}

TEST_F(AdServiceTest, VideoPlaysInRealTimeWhileGameTimeIsFrozen) {
    int completed = 0;
    ads().addRewardedVideoCompletedListener([&] { ++completed; });
    // Scale 0 stops game time, while run still passes real seconds to each frame. The load and the
    // video both have to finish on those.
    world.setTimeScale(0.0f);
    ads().loadRewardedVideo("video");
    run(HouseAdService::kLoadSeconds + 0.05);
    ads().showRewardedVideo();
    run(HouseAdService::kVideoSeconds + 0.1);
    EXPECT_EQ(completed, 1);
}

TEST_F(AdServiceTest, PlacementsFollowTheirObjectsAndHideAllBringsBannersBack) {
    Settings::setInt("RemoteConfigCheck", 1);
    GameObject* screen = nullptr;
    {
        World::BuildScope scope(world);  // fields are set before the object comes to life
        screen = world.createObject("Screen");
        auto* banner = screen->addComponent<BannerPlacement>();
        banner->slot = BannerSlot::ExtraBigLeft;
        banner->unit = "left";
    }
    world.runFrame(kDt);
    EXPECT_TRUE(ads().bannerShowing(BannerSlot::ExtraBigLeft));

    // No build scope is needed here, as this component has no fields to set before it wakes.
    GameObject* pause = world.createObject("PausePanel");
    pause->addComponent<HideAllAdsPlacement>();
    world.runFrame(kDt);
    EXPECT_FALSE(ads().bannerShowing(BannerSlot::ExtraBigLeft));
    // Screen stayed active throughout and nobody asks for its banner again; lifting the hide-all
    // must be enough to bring it back.
    pause->setActive(false);
    world.runFrame(kDt);
    EXPECT_TRUE(ads().bannerShowing(BannerSlot::ExtraBigLeft));

    // Now the placement's own object goes inactive, and its banner goes with it.
    screen->setActive(false);
    world.runFrame(kDt);
    EXPECT_FALSE(ads().bannerShowing(BannerSlot::ExtraBigLeft));

    // The interstitial component waits for its load, then shows.
    {
        World::BuildScope scope(world);
        world.createObject("EndPanel")->addComponent<InterstitialPlacement>()->unit = "end";
    }
    world.runFrame(kDt);
    EXPECT_FALSE(ads().interstitialShowing());
    run(HouseAdService::kLoadSeconds + 0.1);
    EXPECT_TRUE(ads().interstitialShowing());
}

TEST_F(AdServiceTest, BigBannerNeverShows) {
    Settings::setInt("RemoteConfigCheck", 1);
    // The switch is at 1, which lets the other slots show, so it is the Big slot itself that is
    // refused.
    ads().showBanner(BannerSlot::Big, "big", AdPosition::BottomLeft, {80, 50});
    world.runFrame(kDt);
    EXPECT_FALSE(ads().bannerShowing(BannerSlot::Big));
}

TEST_F(AdServiceTest, NullTwinDoesNothing) {
    // Must come before the calls below: ads() looks up the current instance each time, so they all
    // reach the null service.
    AdService::install(std::make_unique<NullAdService>());
    Settings::setInt("RemoteConfigCheck", 1);
    int completed = 0;
    ads().addRewardedVideoCompletedListener([&] { ++completed; });
    ads().loadRewardedVideo("video");
    ads().loadInterstitial("inter");
    run(HouseAdService::kLoadSeconds + 0.1);
    ads().showRewardedVideo();
    ads().showInterstitial("inter");
    run(HouseAdService::kVideoSeconds + 0.1);
    EXPECT_FALSE(ads().interstitialShowing());
    EXPECT_EQ(completed, 0);
    // The null service must not build overlay objects in the world either.
    EXPECT_EQ(world.roots().size(), 0u);
}

}  // namespace
}  // namespace ts
