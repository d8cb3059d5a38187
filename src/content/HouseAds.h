#pragma once
// The house-advert pieces the menus carry: the promotion-card carousel (each card opens its
// configured page), the row of cross-promotion buttons, and the menu's "Our games" showcase that
// asks for an interstitial. Each comes with the advertising configuration read in.
#include "platform/core/Types.h"

namespace ts {

class GameObject;
class InGameAdsScript;
class ingame_handlerf;
class World;

// The carousel in a card-sized box placed like a ui::rect: `pos` from `anchor` of `parent`.
InGameAdsScript* buildPromotionCarousel(World& w, GameObject* parent, Vec2 pos, Vec2 anchor);
// Three buttons, one per cross-promoted game, bound to crossPromo1..3 of `handler`.
GameObject* buildCrossPromotionRow(World& w, GameObject* parent, ingame_handlerf* handler, Vec2 pos,
                                   Vec2 anchor);
// The handler of a menu's advert buttons, on an object of its own; starts the run's remote
// configuration fetch and preloads the menu's interstitial.
ingame_handlerf* buildAdHandler(World& w);

}  // namespace ts
