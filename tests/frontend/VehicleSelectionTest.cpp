/*
 * Checks the garage's vehicle choice, prices, purchases and video rewards, and then whole advert
 * sequences with remote configuration switched off and on. Some tests call the garage script's
 * handlers directly, others click the buttons on the canvas, and both read the outcome back from
 * Settings and the labels. Advert steps need frames to run in between, as loading, playing and
 * closing take time on the world's clock.
 */
#include <gtest/gtest.h>

#include <climits>

#include "content/Vehicles.h"
#include "frontend/GarageFixture.h"
#include "frontend/VehicleSelection.h"
#include "platform/adservice/HouseAdService.h"
#include "platform/ui/NumberFormat.h"

namespace ts {
namespace {

constexpr double kDt = 1.0 / 60.0;

class VehicleSelectionTest : public ::testing::Test {
protected:
    // The frame runs before the lookup, so the garage is up when its script is fetched. The
    // pointer belongs to that scene and must not be used once a test has loaded another.
    void SetUp() override {
        registerScenes(world);
        world.loadScene("Vehicle");
        world.runFrame(kDt);
        garage = world.findByName("Garage")->getComponent<VehicleSelection>();
    }
    void run(double seconds) {
        // The small slack absorbs rounding in the summed frame times; without it, a sum that ends
        // a hair below the target would cost one frame too many.
        for (double t = 0.0; t < seconds - 1e-9; t += kDt) world.runFrame(kDt);
    }
    GameObject* find(const char* path) { return world.findByName("Canvas")->find(path); }
    std::string xpText() { return find("XPText")->getComponent<Text>()->text; }

    // Declared before the world, so the stores are reset before a scene can read them, and, as
    // members are destroyed in reverse, the world goes first.
    test::GarageEnvironment env;
    World world;
    VehicleSelection* garage = nullptr;
};

TEST_F(VehicleSelectionTest, LockedVehicleShowsItsPriceInGroupedDigitsAndOwnedOnesTheFirstPrice) {
    for (int k = 1; k < kVehicleCount; ++k) {
        garage->OnNextButton();
        EXPECT_EQ(find("LockedDialog/Price")->getComponent<Text>()->text, formatN0(kVehicles[k].price)) << k;
    }
    // Owned vehicles 0 to 2 show entry 0; 3 and 4 keep the text they had.
    Settings::setInt("unLockCar4", 1);
    // The keys count from 1 and the vehicles from 0, so unLockCar4 belongs to vehicle 3. The label
    // still holds the price of vehicle 4, the last one the loop showed, and must keep it.
    garage->CheckCar(3);
    EXPECT_EQ(find("LockedDialog/Price")->getComponent<Text>()->text, formatN0(kVehicles[4].price));
    Settings::setInt("unLockCar2", 1);
    garage->CheckCar(1);
    EXPECT_EQ(find("LockedDialog/Price")->getComponent<Text>()->text, "0");
}

TEST_F(VehicleSelectionTest, ArrowsStopAtTheEndsAndTheLastOfTwoQuickPressesIsShown) {
    garage->OnBackButton();  // from vehicle 0: nothing
    EXPECT_EQ(garage->carNo, 0);
    // Seven presses are more than the four steps from the first vehicle to the last, so the extra
    // ones must do nothing.
    for (int i = 0; i < 7; ++i) garage->OnNextButton();
    EXPECT_EQ(garage->carNo, kVehicleCount - 1);
    garage->OnBackButton();
    garage->OnBackButton();  // within 0.1 s of each other: the last one wins
    // Longer than the 0.1 s the change of vehicle takes. From 4, two steps back give 2, and
    // vehicle 3 must not appear late beside it.
    run(0.15);
    for (int k = 0; k < kVehicleCount; ++k) EXPECT_EQ(garage->cars[k]->activeSelf(), k == 2) << k;
    const Vec3 euler = garage->cars[2]->transform().localEulerAngles();
    // Brings the angle into 0 to 360 before comparing, as the same turn may be reported as -140 or
    // 220.
    EXPECT_NEAR(std::fmod(euler.y + 360.0f, 360.0f), 220.0f, 0.01f);
}

TEST_F(VehicleSelectionTest, BuyingAnOwnedVehicleCostsNothingAndSumsStayInRange) {
    Settings::setInt("XP", 50000);
    garage->BuyButtonClicked();  // vehicle 0, always owned
    EXPECT_EQ(Settings::getInt("XP"), 50000);

    struct Case {
        int xp, cash, expected;
    };
    // The sum is XP plus TotalCash plus 500: 100 + 400 + 500 gives 1000, and -200 + 0 + 500 gives
    // 300. In the middle row it would pass the largest int, so it stops there and does not wrap
    // round to a negative balance.
    const Case cases[] = {{100, 400, 1000}, {INT_MAX - 100, 400, INT_MAX}, {-200, 0, 300}};
    for (const auto& c : cases) {
        Settings::setInt("XP", c.xp);
        Settings::setInt("TotalCash", c.cash);
        garage->RewardedVideoComplete();
        EXPECT_EQ(Settings::getInt("XP"), c.expected) << c.xp;
        EXPECT_EQ(xpText(), "   " + std::to_string(c.expected));
        EXPECT_EQ(Settings::getInt("TotalCash"), c.cash);
    }
}

TEST_F(VehicleSelectionTest, AdvertRewardAddsTwoHundredAndVehicleRewardOwnsAllFive) {
    Settings::setInt("XP", 12300);
    garage->onRewardedVideoAdShownEvent();
    EXPECT_EQ(Settings::getInt("XP"), 12500);
    EXPECT_EQ(xpText(), "   " + formatN0(12500));

    garage->OnNextButton();
    ASSERT_TRUE(find("LockedDialog")->activeSelf());
    garage->car_Rewawd();
    for (int n = 1; n <= kVehicleCount; ++n) EXPECT_EQ(Settings::getInt(unlockCarKey(n)), 1) << n;
    EXPECT_FALSE(find("LockedDialog")->activeSelf());
    EXPECT_TRUE(find("SelectButton")->activeSelf());
}

TEST_F(VehicleSelectionTest, ListensForVideosOnlyWhileTheGarageIsUp) {
    AdService& ads = AdService::instance();
    // Taken while the garage is up. The later count need only be lower, not zero, so other
    // listeners may remain.
    const std::size_t listening = ads.listenerCount();
    EXPECT_GE(listening, 1u);
    world.loadScene("Start_menu");
    world.runFrame(kDt);
    EXPECT_LT(ads.listenerCount(), listening);
}

TEST_F(VehicleSelectionTest, TenVideosInOneVisitUnlockEveryVehicle) {
    auto* ads = HouseAdService::live();
    ASSERT_NE(ads, nullptr);
    // An advert has to be loaded before the button can show it.
    run(HouseAdService::kLoadSeconds + 0.1);
    for (int i = 0; i < 10; ++i) {
        // Checked before each video, the tenth included, so nine are shown not to be enough.
        EXPECT_EQ(Settings::getInt("unLockCar5"), 0) << i;
        find("WatchVideoButton")->getComponent<Button>()->click();
        ASSERT_TRUE(ads->rewardedVideoShowing()) << i;
        // Waits out the video and the time its overlay lingers, so that the next press finds the
        // screen free.
        run(HouseAdService::kVideoSeconds + HouseAdOverlay::kLingerSeconds + 0.1);
    }
    for (int n = 1; n <= kVehicleCount; ++n) EXPECT_EQ(Settings::getInt(unlockCarKey(n)), 1) << n;
}

TEST_F(VehicleSelectionTest, EachVehicleCostsMoreAndOutdrivesTheVanSomewhere) {
    for (int k = 1; k < kVehicleCount; ++k) {
        EXPECT_GT(kVehicles[k].price, kVehicles[k - 1].price) << k;
        const VehicleStats s = vehicleStats(kVehicles[k]), van = vehicleStats(kVehicles[0]);
        // Each comparison adds 0 or 1, so a vehicle must beat the van in at least two of the four
        // figures.
        int better = (s.strength > van.strength) + (s.speed > van.speed) + (s.handling > van.handling) +
                     (s.acceleration > van.acceleration);
        EXPECT_GE(better, 2) << kVehicles[k].name;
        for (float bar : {s.strength, s.speed, s.handling, s.acceleration}) {
            EXPECT_GT(bar, 0.0f) << kVehicles[k].name;
            EXPECT_LE(bar, 1.0f) << kVehicles[k].name;
        }
    }
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// Adverts switched off by remote configuration: presses of every advert button in the garage
// and both menus, over half a minute, never bring up a banner or an interstitial.
TEST(AdsSwitchedOffTest, NoBannerOrInterstitialEverShows) {
    test::GarageEnvironment env("remote_off.toml");
    Settings::setInt("RemoteConfigCheck", 0);
    World world;
    registerScenes(world);
    AdService& ads = AdService::instance();
    const struct {
        const char* scene;
        const char* button;
    } screens[] = {{"Vehicle", "AdBonusButton"}, {"Start_menu", "Showcase"}, {"Main_Menu", "Showcase"}};
    for (const auto& s : screens) {
        world.loadScene(s.scene);
        // Half a minute for each of the three screens, with a press once a second from the first
        // frame on. The checks run on every frame, so an advert that flashed up between two
        // presses would be caught.
        for (int frame = 0; frame < 30 * 60; ++frame) {
            world.runFrame(1.0 / 60.0);
            if (frame % 60 == 0) {
                GameObject* b = world.findByName("Canvas")->find(s.button);
                ASSERT_NE(b, nullptr) << s.scene;
                b->getComponent<Button>()->click();
            }
            ASSERT_FALSE(ads.interstitialShowing()) << s.scene << " frame " << frame;
            for (int slot = 0; slot < kBannerSlotCount; ++slot)
                ASSERT_FALSE(ads.bannerShowing(static_cast<BannerSlot>(slot)))
                    << s.scene << " frame " << frame;
        }
        EXPECT_FALSE(RemoteConfig::pending());
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Settings::getInt("RemoteConfigCheck", -1), 0);
    }
}

TEST(GarageAdvertTest, AHouseAdvertClosedByThePlayerPaysTwoHundred) {
    test::GarageEnvironment env;
    Settings::setInt("RemoteConfigCheck", 1);
    Settings::setInt("XP", 50);
    World world;
    registerScenes(world);
    world.loadScene("Vehicle");
    auto run = [&](double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) world.runFrame(1.0 / 60.0);
    };
    run(HouseAdService::kLoadSeconds + 0.1);
    GameObject* bonus = world.findByName("Canvas")->find("AdBonusButton");
    ASSERT_TRUE(bonus->activeInHierarchy());
    ASSERT_TRUE(bonus->getComponent<Button>()->click());
    ASSERT_TRUE(AdService::instance().interstitialShowing());
    // The close button comes only after a delay. The balance is still 50 here: showing the advert
    // pays nothing, and closing it brings the 200.
    run(HouseAdService::kCloseDelaySeconds + 0.1);
    EXPECT_EQ(Settings::getInt("XP"), 50);
    world.findByName("HouseInterstitial")->find("Card/Close")->getComponent<Button>()->click();
    run(0.1);
    EXPECT_EQ(Settings::getInt("XP"), 250);
    EXPECT_FALSE(AdService::instance().interstitialShowing());
}

}  // namespace
}  // namespace ts
