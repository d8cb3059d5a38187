/*
 * Assembles advert UI for the menus from a fixed table of three games: card templates handed to a
 * carousel script, and a row of buttons bound to a handler's named operations. buildAdHandler()
 * makes a handler of the type buildCrossPromotionRow() takes, so a menu using both calls it first.
 * The carousel and the handler each make sure the mediation settings are configured before reading
 * from them.
 */
#include "content/HouseAds.h"

#include <string>

#include "ads/AdsClickInGameScript.h"
#include "ads/AdsConfig.h"
#include "ads/InGameAdsScript.h"
#include "ads/MediationSettings.h"
#include "ads/ingame_handlerf.h"
#include "platform/adservice/AdPlacements.h"
#include "platform/core/World.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "platform/ui/Widgets.h"

namespace ts {

namespace {

// Our own games, in the order of the configured cross-promotion and card pages.
struct HouseGame {
    const char* title;
    const char* line;
    Vec4 colour;
};
// Order matters: entry i is paired with config.cardPages[i] in the carousel and with
// crossPromo1..3 in the button row. The row reads exactly three entries, so the table must not
// become shorter.
constexpr HouseGame kHouseGames[] = {
    {"Reef Runner", "Race the reef before the tide turns", Vec4(0.05f, 0.45f, 0.55f, 0.95f)},
    {"Kelp Kart", "Drift through the kelp forest", Vec4(0.12f, 0.42f, 0.2f, 0.95f)},
    {"Abyss Patrol", "Guard the deep trench", Vec4(0.3f, 0.16f, 0.45f, 0.95f)},
};
const Vec2 kCardSize{560.0f, 170.0f};

}  // namespace

InGameAdsScript* buildPromotionCarousel(World& w, GameObject* parent, Vec2 pos, Vec2 anchor) {
    MediationSettings::ensureConfigured();
    const AdsConfig& config = AdsConfig::current();
    GameObject* box = ui::rect(w, parent, "PromoCarousel", pos, kCardSize, anchor);
    auto* carousel = box->addComponent<InGameAdsScript>();
    carousel->ParentOfAds = box;
    int i = 0;
    for (const HouseGame& g : kHouseGames) {
        // The template gets no parent here; the carousel reaches its cards through Ads, filled at
        // the end of each pass.
        GameObject* card = w.createTemplate(std::string("PromoCard") + std::to_string(i + 1));
        auto* r = card->addComponent<UiRect>();
        // Anchors at opposite corners with zero extra size make the card fill whatever parent it
        // is given.
        r->anchorMin = Vec2(0.0f);
        r->anchorMax = Vec2(1.0f);
        r->size = Vec2(0.0f);
        auto* face = card->addComponent<Image>();
        face->color = g.colour;
        face->cornerRadius = ui::kPanelRadius;
        auto* click = card->addComponent<AdsClickInGameScript>();
        // With fewer configured pages than games, the later cards keep the ClickAds they were
        // created with instead of reading past the end of the list.
        if (i < static_cast<int>(config.cardPages.size())) click->ClickAds = config.cardPages[i];
        card->addComponent<Button>()->bind(click, "OpenGameOnClick");
        ui::label(w, card, "Title", g.title, Vec2(0.0f, 28.0f), Vec2(520.0f, 70.0f), 52.0f,
                  TextAnchor::MiddleCenter, FontFace::Title);
        ui::label(w, card, "Line", g.line, Vec2(0.0f, -38.0f), Vec2(520.0f, 50.0f), 30.0f);
        GameObject* badge = ui::label(w, card, "Badge", "Our game", Vec2(-90.0f, -20.0f), Vec2(160.0f, 30.0f),
                                      22.0f, TextAnchor::MiddleRight)
                                ->owner();
        badge->getComponent<UiRect>()->anchorMin = badge->getComponent<UiRect>()->anchorMax = Vec2(1.0f);
        carousel->Ads.emplace_back(card);
        ++i;
    }
    return carousel;
}

GameObject* buildCrossPromotionRow(World& w, GameObject* parent, ingame_handlerf* handler, Vec2 pos,
                                   Vec2 anchor) {
    GameObject* row = ui::rect(w, parent, "CrossPromotion", pos, Vec2(1020.0f, 100.0f), anchor);
    const char* ops[] = {"crossPromo1", "crossPromo2", "crossPromo3"};
    // Button centres land at -340, 0 and 340; at 320 wide that leaves gaps of 20 and a span of
    // 1000 inside the 1020-wide row.
    for (int i = 0; i < 3; ++i) {
        ui::button(w, row, std::string("CrossPromo") + std::to_string(i + 1),
                   {.pos = Vec2(-340.0f + 340.0f * i, 0.0f),
                    .size = Vec2(320.0f, 90.0f),
                    .icon = icons::kSportsEsports,
                    .label = kHouseGames[i].title,
                    .fontSize = 32.0f})
            ->bind(handler, ops[i]);
    }
    return row;
}

ingame_handlerf* buildAdHandler(World& w) {
    MediationSettings::ensureConfigured();
    GameObject* o = w.createObject("AdHandler");
    auto* handler = o->addComponent<ingame_handlerf>();
    o->addComponent<RemoteConfigFetch>();
    o->addComponent<InterstitialPreload>()->unit = MediationSettings::interOnModeSelection;
    return handler;
}

}  // namespace ts
