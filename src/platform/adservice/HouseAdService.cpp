/*
 * Builds adverts out of game objects and imitates loading with real-time deadlines. A load stores
 * the time at which its advert becomes ready; a full-screen show tests that time, uses the load
 * up, builds a canvas and starts the next load. A HouseAdOverlay on that canvas then runs the
 * clock and reports back through live(). Banners need no load: the request in wanted_ is kept
 * apart from the object in banners_, so a hide hold can remove and rebuild them. Closing a
 * full-screen advert resets no member, so showing another relies on Ref testing false once its
 * object is destroyed.
 */
#include "platform/adservice/HouseAdService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/input/ControlName.h"

namespace ts {

namespace {

struct HouseCard {
    const char* title;
    const char* line;
    Vec4 colour;
};

// Our own games and the garage: the only adverts there are.
constexpr HouseCard kCards[] = {
    {"Reef Runner", "Race the reef before the tide turns", Vec4(0.05f, 0.45f, 0.55f, 1.0f)},
    {"Kelp Kart", "Drift through the kelp forest", Vec4(0.12f, 0.42f, 0.2f, 1.0f)},
    {"Abyss Patrol", "Guard the deep trench", Vec4(0.3f, 0.16f, 0.45f, 1.0f)},
};
constexpr int kCardCount = static_cast<int>(sizeof(kCards) / sizeof(kCards[0]));

GameObject* element(World& w, const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 position, Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->size = size;
    return o;
}

// Anchors on opposite corners with zero extra size make the object fill its parent.
GameObject* stretched(World& w, const std::string& name, GameObject* parent) {
    return element(w, name, parent, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
}

// Pass true for blocks on backdrops and cards, so that pointer input stops there instead of
// reaching the UI beneath, and false on decoration.
Image* panel(GameObject* o, Vec4 colour, float radius, bool blocks) {
    auto* img = o->addComponent<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    img->raycastTarget = blocks;
    return img;
}

Text* label(World& w, GameObject* parent, const std::string& name, const std::string& text, float size,
            Vec2 position, Vec2 box, bool bold = false) {
    GameObject* o = element(w, name, parent, Vec2(0.5f), Vec2(0.5f), position, box);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    return t;
}

GameObject* adCanvas(World& w, const std::string& name, int orderOffset) {
    GameObject* root = w.createObject(name);
    // Banners use offset 0, interstitials 1 and videos 2, giving orders 1000, 1001 and 1002, so a
    // full-screen advert covers the banners.
    root->addComponent<Canvas>()->sortOrder = HouseAdService::kAdCanvasOrder + orderOffset;
    auto* r = root->addComponent<UiRect>();
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    r->size = Vec2(0.0f);
    return root;
}

GameObject* closeButton(World& w, GameObject* parent, HouseAdOverlay* overlay, Vec2 position) {
    GameObject* b = element(w, "Close", parent, Vec2(1.0f), Vec2(1.0f), position, Vec2(96.0f));
    panel(b, Vec4(0.0f, 0.0f, 0.0f, 0.6f), 48.0f, true);
    // The button finds its action by the name "Close", which HouseAdOverlay::operations registers;
    // renaming that method means changing this string as well.
    b->addComponent<Button>()->bind(overlay, "Close");
    // Keyboard and pad players close it too (the bindings know it by this name).
    b->addComponent<ControlName>("AdCloseButton");
    GameObject* x = stretched(w, "Label", b);
    auto* t = x->addComponent<Text>();
    t->text = "\xC3\x97";  // the multiplication sign, drawn as a close cross
    t->fontSize = 64.0f;
    return b;
}

// Anchors are fractions of the screen with (0, 0) at the bottom left, so y = 1 is the top edge. An
// unlisted value gets the top centre, matching adPositionName.
Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

std::string slotName(BannerSlot s) {
    switch (s) {
        case BannerSlot::Standard:
            return "Banner";
        case BannerSlot::Big:
            return "BigBanner";
        case BannerSlot::ExtraBigLeft:
            return "ExtraBigBannerLeft";
        case BannerSlot::ExtraBigRight:
            return "ExtraBigBannerRight";
        case BannerSlot::GamePlay:
            return "GamePlayBanner";
    }
    return "Banner";
}

}  // namespace

HouseAdService* HouseAdService::live() {
    // The cast gives null when another kind of service is installed, so callers must test the
    // result: an overlay can still be running after a replacement.
    return dynamic_cast<HouseAdService*>(&AdService::instance());
}

double HouseAdService::now() {
    World* w = World::currentOrNull();
    // Without a world the clock reads 0, so a load requested then becomes ready at 1.0 on the
    // clock of a later world.
    return w ? w->realTime() : 0.0;
}

bool HouseAdService::isInterstitialReady(std::string_view unit) const {
    auto it = interstitialReadyAt_.find(unit);
    // A load requested at 10.0 s is stored as 11.0 and counts as ready from exactly 11.0 onwards.
    // An unknown unit is simply not ready.
    return it != interstitialReadyAt_.end() && now() >= it->second;
}

bool HouseAdService::isRewardedVideoReady() const {
    return rewardedLoading_ && now() >= rewardedReadyAt_;
}

bool HouseAdService::bannerShowing(BannerSlot slot) const {
    return static_cast<bool>(banners_[static_cast<int>(slot)]);
}

void HouseAdService::doLoadInterstitial(std::string_view unit) {
    // A unit already loading or loaded keeps its place in the queue.
    if (unit.empty() || interstitialReadyAt_.count(unit)) return;
    interstitialReadyAt_.emplace(std::string(unit), now() + kLoadSeconds);
}

void HouseAdService::doLoadRewarded(std::string_view unit) {
    // There is one rewarded load for the whole service. The flag stays set from the request until
    // the video is shown, so a request for another unit in that time is dropped.
    if (unit.empty() || rewardedLoading_) return;
    rewardedLoading_ = true;
    rewardedUnit_ = unit;
    rewardedReadyAt_ = now() + kLoadSeconds;
}

void HouseAdService::doShowInterstitial(std::string_view unit) {
    World* w = World::currentOrNull();
    // All refusals come before the load is used up, so an advert that can't be shown now stays
    // ready for a later request. Only one full-screen advert is up at a time.
    if (!w || interstitial_ || video_ || !isInterstitialReady(unit)) return;
    // The entry has to go before the reload at the end of this method, which would otherwise see
    // the unit as already loaded and do nothing.
    interstitialReadyAt_.erase(interstitialReadyAt_.find(unit));

    // Banners and interstitials advance the same index, so the cards rotate across both: 0, 1, 2,
    // then 0 again.
    const HouseCard& card = kCards[cardIndex_++ % kCardCount];
    GameObject* root = adCanvas(*w, "HouseInterstitial", 1);
    panel(root, Vec4(0.0f, 0.02f, 0.05f, 0.85f), 0.0f, true);
    auto* overlay = root->addComponent<HouseAdOverlay>();
    overlay->shownAt = now();
    overlay->closeDelay = kCloseDelaySeconds;

    GameObject* cardObj =
        element(*w, "Card", root, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(1200.0f, 700.0f));
    panel(cardObj, card.colour, 36.0f, true);
    GameObject* stripe = element(*w, "Stripe", cardObj, Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 90.0f),
                                 Vec2(0.0f, 180.0f));
    auto* stripeImage = panel(stripe, Vec4(1.0f, 1.0f, 1.0f, 0.12f), 0.0f, false);
    stripeImage->texture = "caustics";
    label(*w, cardObj, "Badge", "House advert", 30.0f, Vec2(-420.0f, 300.0f), Vec2(320.0f, 60.0f));
    label(*w, cardObj, "Title", card.title, 110.0f, Vec2(0.0f, 90.0f), Vec2(1100.0f, 160.0f), true);
    label(*w, cardObj, "Line", card.line, 48.0f, Vec2(0.0f, -40.0f), Vec2(1100.0f, 80.0f));
    label(*w, cardObj, "More", "Another game from the makers of Tideshift", 34.0f, Vec2(0.0f, -250.0f),
          Vec2(1100.0f, 60.0f));
    GameObject* close = closeButton(*w, cardObj, overlay, Vec2(-70.0f, -70.0f));
    // The button starts inactive and the overlay activates it after closeDelay. Close() also reads
    // that active state as proof that closing was offered, so an interstitial closed sooner isn't
    // counted as seen.
    close->setActive(false);
    overlay->closeButton = close;
    interstitial_ = root;
    // The next one starts loading at once, so the following request finds it ready.
    doLoadInterstitial(unit);
}

void HouseAdService::doShowRewarded() {
    World* w = World::currentOrNull();
    if (!w || video_ || interstitial_ || !isRewardedVideoReady()) return;
    // Clearing the flag uses up the loaded video and lets the doLoadRewarded call at the end start
    // the next one.
    rewardedLoading_ = false;
    // A copy is taken because doLoadRewarded assigns to rewardedUnit_, and its argument should not
    // be a view into the string being written.
    const std::string unit = rewardedUnit_;

    GameObject* root = adCanvas(*w, "HouseRewardedVideo", 2);
    panel(root, Vec4(0.03f, 0.24f, 0.38f, 1.0f), 0.0f, true);
    // Light playing on the water over the deep blue.
    panel(stretched(*w, "Caustics", root), Vec4(0.6f, 0.9f, 1.0f, 0.35f), 0.0f, false)->texture = "caustics";
    auto* overlay = root->addComponent<HouseAdOverlay>();
    overlay->video = true;
    overlay->shownAt = now();
    overlay->length = kVideoSeconds;

    label(*w, root, "Title", "Tideshift Garage", 120.0f, Vec2(0.0f, 300.0f), Vec2(1400.0f, 160.0f), true);
    label(*w, root, "Line", "New vehicles wait in the garage. Watch to the end to earn garage credit.", 40.0f,
          Vec2(0.0f, 190.0f), Vec2(1600.0f, 70.0f));
    // A shoal crossing the screen at different depths and speeds.
    for (int i = 0; i < 6; ++i) {
        // Each fish starts left of the screen and is lower and smaller than the one before: the
        // first measures 120 by 48, the sixth 70 by 28. The order in swimmers matters, since the
        // overlay derives speed and height from the index.
        GameObject* fish = element(*w, "Fish" + std::to_string(i), root, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f),
                                   Vec2(-200.0f, -60.0f * i), Vec2(120.0f - 10.0f * i, 48.0f - 4.0f * i));
        panel(fish, Vec4(0.95f, 0.6f + 0.05f * i, 0.2f, 0.9f), 24.0f, false);
        overlay->swimmers.emplace_back(fish);
    }
    overlay->countdown =
        label(*w, root, "Countdown", "Reward in 6 s", 48.0f, Vec2(0.0f, -360.0f), Vec2(900.0f, 70.0f), true);
    GameObject* track = element(*w, "Track", root, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f),
                                Vec2(1400.0f, 24.0f));
    panel(track, Vec4(1.0f, 1.0f, 1.0f, 0.2f), 12.0f, false);
    GameObject* fill = stretched(*w, "Fill", track);
    auto* bar = panel(fill, Vec4(1.0f, 0.8f, 0.2f, 1.0f), 12.0f, false);
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.0f);
    overlay->progress = bar;
    // Unlike the interstitial's, this button stays active from the start, and closing early skips
    // the completion report in onUpdate.
    overlay->closeButton = closeButton(*w, root, overlay, Vec2(-80.0f, -80.0f));
    video_ = root;
    doLoadRewarded(unit);
}

void HouseAdService::closeFullScreen() {
    for (GameObject* o : {video_.get(), interstitial_.get()}) {
        if (!o) continue;
        auto* overlay = o->getComponent<HouseAdOverlay>();
        // The flag must be set before Close(), which would otherwise report an interstitial with a
        // visible close button as seen by the player.
        overlay->closingQuietly = true;
        overlay->Close();
    }
}

void HouseAdService::videoWatched(const GameObject& overlay) {
    // Only the overlay of the video currently held may raise the reward; a call from any other
    // object is ignored.
    if (video_.get() != &overlay) return;
    raiseRewardedVideoCompleted();
}

void HouseAdService::interstitialSeen(const GameObject& overlay) {
    if (interstitial_.get() != &overlay) return;
    raiseInterstitialSeen();
}

void HouseAdService::doShowBanner(BannerSlot slot, std::string_view unit, AdPosition position, AdSize size) {
    // The big banner has no house card of its size: its operations do nothing.
    if (slot == BannerSlot::Big) return;
    auto& want = wanted_[static_cast<int>(slot)];
    // The request is recorded even when buildBanner can't act on it, so a banner asked for during
    // a hide hold appears when the last hold is released.
    want = {true, std::string(unit), position, size};
    buildBanner(slot);
}

void HouseAdService::doHideBanner(BannerSlot slot) {
    // Clearing the request as well as the object keeps a later release of the hide hold from
    // bringing this banner back.
    wanted_[static_cast<int>(slot)].wanted = false;
    auto& b = banners_[static_cast<int>(slot)];
    if (b) World::current().destroy(b.get());
    b = Ref<GameObject>();
}

// The base class changes its hold count before calling this, so on release allHidden() is already
// false and buildBanner can proceed. Hiding leaves wanted_ untouched, which is what brings the
// banners back; a full-screen advert closed by a hold is not restored.
void HouseAdService::hiddenHoldChanged(bool hidden) {
    for (int i = 0; i < kBannerSlotCount; ++i) {
        if (hidden) {
            if (banners_[i]) World::current().destroy(banners_[i].get());
            banners_[i] = Ref<GameObject>();
        } else if (wanted_[i].wanted) {
            buildBanner(static_cast<BannerSlot>(i));
        }
    }
    if (hidden) closeFullScreen();
}

void HouseAdService::buildBanner(BannerSlot slot) {
    World* w = World::currentOrNull();
    auto& b = banners_[static_cast<int>(slot)];
    const auto& want = wanted_[static_cast<int>(slot)];
    // An existing banner ends the call here, so a slot never holds two objects and the card index
    // advances only when a card is really built.
    if (!w || b || allHidden() || !want.wanted) return;
    const HouseCard& card = kCards[cardIndex_++ % kCardCount];
    const Vec2 anchor = anchorOf(want.position);
    // The default placement size of 300 by 40 becomes 750 by 100 canvas units. The text size below
    // is then 40, being 0.4 of the height; from a height of 110 units it stays at 44.
    const Vec2 size(want.size.width * kCanvasUnitsPerDp, want.size.height * kCanvasUnitsPerDp);
    GameObject* root = adCanvas(*w, "House" + slotName(slot), 0);
    GameObject* banner = element(*w, "Card", root, anchor, anchor, Vec2(0.0f), size);
    // With the pivot equal to the anchor and no offset, the card touches its screen edge from the
    // inside: a top banner hangs down from the top, and a corner banner sits in its corner.
    banner->getComponent<UiRect>()->pivot = anchor;
    panel(banner, card.colour, 16.0f, true);
    const float text = std::min(size.y * 0.4f, 44.0f);
    GameObject* t = stretched(*w, "Label", banner);
    auto* line = t->addComponent<Text>();
    line->text = std::string(card.title) + " \xE2\x80\x93 " + card.line;
    line->fontSize = text;
    b = root;
}

// ---------------------------------------------------------------- overlay

void HouseAdOverlay::onUpdate() {
    const double elapsed = World::current().realTime() - shownAt;
    if (!video) {
        if (elapsed >= closeDelay && closeButton && !closeButton->activeSelf()) closeButton->setActive(true);
        return;
    }
    // The fraction is capped at 1 because updates go on after the end while the finished video
    // lingers.
    const double t = std::min(elapsed / length, 1.0);
    if (progress) progress->setFillAmount(static_cast<float>(t));
    for (std::size_t i = 0; i < swimmers.size(); ++i) {
        if (!swimmers[i]) continue;
        auto* r = swimmers[i]->getComponent<UiRect>();
        const float speed = 380.0f + 70.0f * static_cast<float>(i);
        // The remainder wraps each fish from 200 units past the right edge to 200 before the left,
        // so the jump happens out of sight. The 260-unit spacing staggers them: after one second,
        // fish 1 has 450 + 260 = 710 and stands at x = 510.
        const float x =
            std::fmod(static_cast<float>(elapsed) * speed + 260.0f * i, kCanvasWidth + 400.0f) - 200.0f;
        r->anchoredPosition = Vec2(
            x, -60.0f * static_cast<float>(i) + 20.0f * std::sin(static_cast<float>(elapsed) * 3.0f + i));
    }
    // This branch comes before the completion test, so the reward is reported once. With a length
    // of 6 s the video closes itself at 7.5 s.
    if (finished) {
        // The player sees the reward land, then the video leaves by itself.
        if (elapsed >= length + kLingerSeconds) Close();
        return;
    }
    if (elapsed >= length) {
        // Set before the listeners run, so the video already counts as finished while they are
        // told.
        finished = true;
        if (countdown) countdown->text = "Reward earned";
        if (auto* s = HouseAdService::live()) s->videoWatched(gameObject());
        return;
    }
    // Rounding up shows 6 at 0.2 s and 1 at 5.5 s; 0 never appears, because the end of the video
    // is handled above.
    if (countdown)
        countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(length - elapsed))) + " s";
}

void HouseAdOverlay::Close() {
    // A second close of the same advert, for example from the button and the service in one frame,
    // must not report or destroy it again.
    if (gameObject().destroyed()) return;
    // Only the player's own close, once it was offered, counts as seen through.
    if (!video && closeButton && closeButton->activeSelf() && !closingQuietly)
        if (auto* s = HouseAdService::live()) s->interstitialSeen(gameObject());
    // Destruction comes after the report because interstitialSeen compares this object with the
    // one the service still holds. A listener that asks for another interstitial during the report
    // is therefore refused.
    World::current().destroy(&gameObject());
}

}  // namespace ts
