#pragma once
// The house-advert carousel: while its object is enabled it places a copy of each promotion card
// template in turn under ParentOfAds, each for 9 seconds followed by a second without a card,
// cycling in array order from the first. Enabling it again starts from the first card. No tags.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace ts {

class InGameAdsScript : public Behaviour {
    TS_COMPONENT(InGameAdsScript)
public:
    static constexpr double kCardSeconds = 9.0;
    static constexpr double kPeriodSeconds = 10.0;

    Ref<GameObject> ParentOfAds;
    std::vector<Ref<GameObject>> Ads;
    Vec3 NewPosition{0.0f};
    int counter = 0;
    bool CallCheck = false;

    void onEnable() override;
    void onDisable() override;

private:
    void PlaceCard();
    Sequence Rotate();
};

}  // namespace ts
