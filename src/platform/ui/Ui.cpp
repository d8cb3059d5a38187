/*
 * Lays out UI rectangles, runs opacity fades, delivers button presses, and decides what is drawn
 * and hit in which order. beginFrame() drives the timed part: fades first, then the drags gathered
 * since the last frame, then the keyboard and controller focus. Drawing order comes from one walk
 * over the canvases, and hit testing reads that same order backwards, so what is seen on top is
 * what gets hit. Running fades and drag areas are kept in static registries of raw pointers, which
 * elements must leave before they go away.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/joystick/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/touch/TouchInput.h"

namespace ts {

// ---------------------------------------------------------------- layout

float UiRect::canvasScale(int w, int h) {
    // The scale is the geometric mean of both ratios. A 3840x1080 window gives sqrt(2 * 1) =
    // 1.414, so its visible canvas is about 2715x764 units. A size of zero counts as 1, which
    // keeps the scale above zero for the divisions by it.
    double sx = static_cast<double>(w > 0 ? w : 1) / kCanvasWidth;
    double sy = static_cast<double>(h > 0 ? h : 1) / kCanvasHeight;
    return static_cast<float>(std::sqrt(sx * sy));
}

UiRectArea UiRect::canvasArea(int w, int h) {
    float s = canvasScale(w, h);
    return {Vec2(0.0f), Vec2(static_cast<float>(w) / s, static_cast<float>(h) / s)};
}

Vec2 UiRect::canvasToScreen(Vec2 canvas, int w, int h) {
    return canvas * canvasScale(w, h);
}
Vec2 UiRect::screenToCanvas(Vec2 screen, int w, int h) {
    return screen / canvasScale(w, h);
}

UiRectArea UiRect::area() const {
    // Without a parent, or with one that has no UiRect, the element is laid out in the whole
    // visible canvas; ancestors further up are not searched. The result is worked out anew on each
    // call, up the chain of parents.
    UiRectArea parent = canvasArea(Screen::width(), Screen::height());
    if (GameObject* p = gameObject().parent()) {
        if (auto* pr = p->getComponent<UiRect>()) parent = pr->area();
    }
    Vec2 psize = parent.size();
    Vec2 aMin = parent.min + anchorMin * psize;
    Vec2 aMax = parent.min + anchorMax * psize;
    // In a 1920x1080 parent, anchors of 0.5 with size 100 and a centred pivot give x from 910 to
    // 1010. Anchors from 0 to 1 with size -20 stretch with the parent and leave 10 units free on
    // each side.
    Vec2 finalSize = (aMax - aMin) + size;
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    UiRectArea a;
    a.min = pivotPos - pivot * finalSize;
    a.max = a.min + finalSize;
    return a;
}

// ---------------------------------------------------------------- fades

namespace {
std::unordered_set<Graphic*>& fading() {
    static std::unordered_set<Graphic*> set;
    return set;
}
}  // namespace

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Besides applying the value at once, this keeps a zero duration away from the division in
    // advanceFades().
    if (duration <= 0.0f) {
        fadeAlpha_ = alpha;
        fading_ = false;
        fading().erase(this);
        return;
    }
    // Starts from the opacity shown now, so a fade that replaces a running one does not jump.
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
    fadeRealTime_ = ignoreTimeScale;
    fading_ = true;
    fading().insert(this);
}

void Graphic::advanceFades(float gameDt, float realDt) {
    // Finished fades are collected first, because erasing from the set inside the loop would
    // invalidate its iterator.
    std::vector<Graphic*> done;
    for (Graphic* g : fading()) {
        g->fadeElapsed_ += g->fadeRealTime_ ? realDt : gameDt;
        float t = std::min(1.0f, g->fadeElapsed_ / g->fadeDuration_);
        // Fading from 1 to 0 over 0.5 s, a first frame of 0.1 s gives t = 0.2 and an opacity of
        // 0.8.
        g->fadeAlpha_ = g->fadeFrom_ + (g->fadeTo_ - g->fadeFrom_) * t;
        if (t >= 1.0f) done.push_back(g);
    }
    for (Graphic* g : done) {
        g->fading_ = false;
        fading().erase(g);
    }
}

void Graphic::onDisable() {
    // A fade in progress ends at its target: a button dimmed as its list is hidden is dim when the
    // list comes back. The registry must not outlive the element either way.
    if (fading_) fadeAlpha_ = fadeTo_;
    fading_ = false;
    fading().erase(this);
}

// ---------------------------------------------------------------- buttons

bool Button::bind(Component* target, std::string operation, OpArg arg) {
    const std::string button = owner() ? "button " + gameObject().path() : std::string("a button");
    if (!target) {
        Log::error(button + ": operation \"" + operation +
                   "\" has no target; bind it to the behaviour that provides it");
        return false;
    }
    // The name is checked against what the target offers now, and a refused binding is not added
    // to onClick.
    const std::vector<std::string> names = target->operationNames();
    if (std::find(names.begin(), names.end(), operation) == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        Log::error(button + ": " + std::string(target->typeName()) + " has no operation \"" + operation +
                   "\"; bind one of: " + (known.empty() ? "(it has none)" : known));
        return false;
    }
    onClick.push_back({Ref<Component>(target), std::move(operation), std::move(arg)});
    return true;
}

bool UiBinding::invoke() const {
    Component* c = target.get();
    if (!c) return false;
    std::string err;
    if (!c->invokeOperation(operation, arg, &err)) {
        Log::error("button binding failed: " + err);
        return false;
    }
    return true;
}

bool Button::click() {
    if (!canPress()) return false;
    // If a press handler disables the button, held_ is cleared and pointerUp() does nothing, yet
    // the result is still true: it says that the press was accepted.
    pointerDown();
    pointerUp(true);
    return true;
}

namespace {
Button::PressObserver& pressObserver() {
    static Button::PressObserver observer;
    return observer;
}
}  // namespace

void Button::setPressObserver(PressObserver observer) {
    pressObserver() = std::move(observer);
}

void Button::pointerDown() {
    if (!canPress()) return;
    if (pressObserver()) pressObserver()(*this, true, true);
    // Set before the handlers run, so that one which disables the button can clear it again. The
    // loop works on a copy because a handler may change onPressed.
    held_ = true;
    for (const auto& b : std::vector<UiBinding>(onPressed)) b.invoke();
}

void Button::pointerUp(bool over) {
    // Ignores a release whose press was refused or already dropped. A button that stops being
    // interactable while held still runs its release bindings, but the check after them withholds
    // the click.
    if (!held_) return;
    if (pressObserver()) pressObserver()(*this, false, over);
    held_ = false;
    for (const auto& b : std::vector<UiBinding>(onReleased)) b.invoke();
    if (!over || !canPress()) return;
    // Copies: a handler may load a scene or rebind this very button.
    auto bindings = onClick;
    auto callbacks = clickCallbacks;
    for (const auto& b : bindings) b.invoke();
    for (auto& cb : callbacks) cb();
}

// ---------------------------------------------------------------- drag areas

void DragArea::latch() {
    // Moves that arrive between two frame starts add up: 3 and then 5 units are reported as one
    // drag of 8.
    frameDrag_ = pending_;
    pending_ = Vec2(0.0f);
    if (touchAxis.empty()) return;
    // Written while touched and once after, so keys bound to the same axis act when no finger does.
    if (touching_ || axisFed_) TouchInput::setAxis(touchAxis, dragAmount().x * touchAxisScale);
    axisFed_ = touching_;
}

// ---------------------------------------------------------------- system

std::vector<Component*> UiSystem::drawOrder() {
    std::vector<Component*> out;
    World* w = World::currentOrNull();
    if (!w) return out;
    std::vector<std::pair<int, GameObject*>> canvases;
    w->forEachObject(
        [&](GameObject& o) {
            // Only outermost canvases become roots. A nested one is reached through its parent's
            // walk, so its own sortOrder has no effect.
            if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled())
                if (!o.parent() || !o.parent()->getComponentInParent<Canvas>())
                    canvases.emplace_back(c->sortOrder, &o);
        },
        false);
    // The stable sort keeps canvases of equal sortOrder in the order the world visited them.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping here also drops everything below, since the children are never pushed.
            if (!o->activeSelf()) continue;
            for (auto& c : o->components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<DragArea*>(c.get()) ||
                    dynamic_cast<Joystick*>(c.get()))
                    out.push_back(c.get());
            }
            // Pushed last to first so that the first child is popped first. With children A, B and
            // C, A and its whole subtree come out before B, and a parent comes before its
            // children.
            for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
        }
    }
    return out;
}

Component* UiSystem::hitTest(Vec2 p) {
    auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Component* c = *it;
        auto* g = dynamic_cast<Graphic*>(c);
        // Only graphics can opt out and let the point fall through to what lies below; drag areas
        // and joysticks have no such flag.
        if (g && !g->raycastTarget) continue;
        auto* r = c->gameObject().getComponent<UiRect>();
        if (r && r->area().contains(p)) return c;
    }
    return nullptr;
}

void UiSystem::beginFrame(float gameDt, float realDt) {
    Graphic::advanceFades(gameDt, realDt);
    if (!World::currentOrNull()) return;
    // Copy: latching feeds touch axes and must not race a drag area coming or going.
    const std::vector<DragArea*> areas = DragArea::all();
    for (DragArea* d : areas) d->latch();
    UiFocus::update();
}

namespace {
// Holds each area from onCreate() to onDestroy(), so disabled areas are listed and latched too.
std::vector<DragArea*>& dragAreas() {
    static std::vector<DragArea*> areas;
    return areas;
}
}  // namespace

void DragArea::onCreate() {
    dragAreas().push_back(this);
}
void DragArea::onDestroy() {
    std::erase(dragAreas(), this);
}
const std::vector<DragArea*>& DragArea::all() {
    return dragAreas();
}

}  // namespace ts
