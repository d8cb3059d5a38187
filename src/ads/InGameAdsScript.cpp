/*
 * Enabling places the first card at once, then a sequence waits, checks CallCheck and places the
 * next. Both share counter, which holds the index of the card to come.
 */
#include "ads/InGameAdsScript.h"

#include "platform/core/World.h"

namespace ts {

void InGameAdsScript::onEnable() {
    counter = 0;
    CallCheck = true;
    // PlaceCard indexes Ads without checking for an empty list, so this return must stay ahead of
    // it.
    if (Ads.empty()) return;
    PlaceCard();
    startSequence(Rotate());
}

void InGameAdsScript::onDisable() {
    CallCheck = false;
}

void InGameAdsScript::PlaceCard() {
    if (counter < 0 || counter >= static_cast<int>(Ads.size())) counter = 0;
    const GameObject* card = Ads[counter].get();
    counter += 1;
    // A template that has gone leaves its turn empty.
    if (!card) return;
    GameObject* copy = World::current().spawn(*card, ParentOfAds.get());
    if (!copy) return;
    copy->transform().setLocalPosition(NewPosition);
    copy->transform().setLocalScale(Vec3(1.0f));
    copy->setActive(true);
    destroy(copy, kCardSeconds);
}

Sequence InGameAdsScript::Rotate() {
    for (;;) {
        if (counter >= static_cast<int>(Ads.size())) counter = 0;
        co_await waitSeconds(kPeriodSeconds);
        // onDisable only clears the flag; the sequence notices here, when its wait runs out.
        if (!CallCheck) co_return;
        PlaceCard();
    }
}

}  // namespace ts
