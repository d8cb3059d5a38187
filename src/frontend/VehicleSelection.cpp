/*
 * Steps through numbered vehicles and ties what is on show to the ownership and currency kept in
 * Settings. carNo counts from zero, while the saved unlock keys count from one. The arrows change
 * carNo, CheckCar swaps the buy and select controls at once, and ShowCar swaps the model after a
 * short delay. Rewarded videos add currency through a listener that is registered while the garage
 * is enabled.
 */
#include "frontend/VehicleSelection.h"

#include <climits>
#include <cstdint>
#include <string>

#include "ads/MediationSettings.h"
#include "platform/adservice/AdService.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/ui/NumberFormat.h"
#include "progress/ProgressKeys.h"

namespace ts {

namespace {

void setActive(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const Ref<Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

// Currency sums stay within the stored integer's range instead of wrapping negative.
int pinned(std::int64_t v) {
    // Clamps before narrowing: 2147483600 + 500 becomes INT_MAX, 2147483647.
    return static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

}  // namespace

void VehicleSelection::onCreate() {
    carNo = 0;
    // The first vehicle is marked as owned before CheckCar reads that same key, so the garage
    // opens with the select button showing.
    Settings::setInt(kUnLockCar1, 1);
    CheckCar(0);
}

void VehicleSelection::onEnable() {
    setText(XPText, "   " + std::to_string(Settings::getInt(kXP, 0)));
    // A non-zero id means a listener is already registered; a second one would pay twice for one
    // video.
    if (listener_.id == 0)
        listener_.id =
            AdService::instance().addRewardedVideoCompletedListener([this] { RewardedVideoComplete(); });
}

void VehicleSelection::onDisable() {
    // The callback captures `this`, so its registration must not outlive the garage. Zeroing the
    // id lets the next onEnable register again.
    if (listener_.id != 0) AdService::instance().removeRewardedVideoCompletedListener(listener_.id);
    listener_.id = 0;
}

// `n` counts from zero, so vehicle 2 is looked up under unlock key 3. A key that was never saved
// reads as 0, which means locked.
void VehicleSelection::CheckCar(int n) {
    if (Settings::getInt(unlockCarKey(n + 1), 0) == 1) {
        setActive(Lockeddialoge, false);
        setActive(selectButton, true);
        if (n >= 0 && n <= 2 && !xps.empty()) setText(buyText, std::to_string(xps[0]));
    } else {
        Log::info("car number" + std::to_string(n));
        if (n >= 0 && n < static_cast<int>(xps.size())) setText(buyText, formatN0(xps[n]));
        setActive(Lockeddialoge, true);
        setActive(selectButton, false);
    }
    // The arrows disappear at the ends: vehicle 0 has no left one and vehicle kVehicleCount - 1 no
    // right one.
    setActive(right, n != kVehicleCount - 1);
    setActive(left, n != 0);
}

void VehicleSelection::OnNextButton() {
    // The arrow is hidden on the last vehicle; a key bound to it does nothing there either.
    if (carNo >= kVehicleCount - 1) return;
    carNo += 1;
    CheckCar(carNo);
    startSequence(ShowCar());
}

void VehicleSelection::OnBackButton() {
    if (carNo <= 0) return;
    carNo -= 1;
    CheckCar(carNo);
    startSequence(ShowCar());
}

void VehicleSelection::BuyButtonClicked() {
    if (carNo < 0 || carNo >= static_cast<int>(xps.size())) return;
    // Only a locked vehicle has a buy button; an owned one is never paid for twice.
    if (isVehicleOwned(carNo)) return;
    const int price = xps[carNo];
    const int xp = Settings::getInt(kXP, 0);
    // Having exactly the price is enough, and leaves 0.
    if (xp < price) {
        startSequence(NotEnoughCash());
        return;
    }
    setActive(Lockeddialoge, false);
    setActive(selectButton, true);
    {
        // Ownership and its price land in the file together: a crash never leaves one without the other.
        Settings::Transaction together;
        Settings::setInt(unlockCarKey(carNo + 1), 1);
        Settings::setInt(kXP, xp - price);
    }
    setText(XPText, " " + formatN0(Settings::getInt(kXP, 0)));
}

void VehicleSelection::SelectButton() {
    // vehicle_no is static, so it survives the scene change and must be set before it.
    vehicle_no = carNo;
    loadScene("Level_Selection");
}

void VehicleSelection::baCK() {
    loadScene("Start_menu");
}

void VehicleSelection::UserOptToWatchAd() {
    AdService& ads = AdService::instance();
    // Consent is passed on before the video is requested. The reward is not given here but in
    // RewardedVideoComplete, called by the listener.
    ads.setUserConsent(MediationSettings::userConsent);
    ads.loadRewardedVideo(MediationSettings::rewardedAdUnitId);
    ads.showRewardedVideo();
}

void VehicleSelection::RewardedVideoComplete() {
    // The first operand is widened so that the whole sum is done in 64 bits and can be clamped
    // afterwards. With XP 1000 and total cash 250 the new XP is 1750.
    const int value = pinned(std::int64_t{Settings::getInt(kXP, 0)} + Settings::getInt(kTotalCash, 0) + 500);
    setText(XPText, "   " + std::to_string(value));
    Settings::setInt(kXP, value);
}

void VehicleSelection::onRewardedVideoAdShownEvent() {
    const int value = pinned(std::int64_t{Settings::getInt(kXP, 0)} + 200);
    Settings::setInt(kXP, value);
    setText(XPText, "   " + formatN0(value));
}

// Unlocks every vehicle without touching XP. The one on show is then owned too, so its controls
// are switched without asking CheckCar.
void VehicleSelection::car_Rewawd() {
    for (int n = 1; n <= kVehicleCount; ++n) Settings::setInt(unlockCarKey(n), 1);
    setActive(Lockeddialoge, false);
    setActive(selectButton, true);
}

// carNo is read after the delay, so quick presses on the arrows all end on the latest vehicle.
Sequence VehicleSelection::ShowCar() {
    co_await waitSeconds(kSwitchDelay);
    for (auto& car : cars) setActive(car, false);
    // An index outside the list or an empty slot leaves no vehicle showing.
    if (carNo >= 0 && carNo < static_cast<int>(cars.size()) && cars[carNo]) {
        cars[carNo]->transform().setLocalEulerAngles(Vec3(0.0f, kShowYaw, 0.0f));
        cars[carNo]->setActive(true);
    }
}

Sequence VehicleSelection::NotEnoughCash() {
    setActive(notEnoughCash, true);
    co_await waitSeconds(kNoticeSeconds);
    setActive(notEnoughCash, false);
}

}  // namespace ts
