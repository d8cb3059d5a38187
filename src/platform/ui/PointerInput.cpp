/*
 * Keeps a list of pressed pointers and passes each one's motion to the element it captured. Going
 * down captures at most one target; moving feeds it, and going up or cancelling returns it to
 * rest. The mouse highlight is separate state, driven by hover() while the mouse is up and by
 * move() while it is pressed.
 */
#include "platform/ui/PointerInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/ui/Ui.h"

namespace ts {

namespace {

// Gives the deflection in stick radii: with the centre at (200, 200) and radius 100, the point
// (250, 200) gives (0.5, 0). Nothing is clamped here, so a finger beyond the rim gives a length
// above 1.
Vec2 stickValue(const Joystick& j, Vec2 canvas) {
    auto* r = j.gameObject().getComponent<UiRect>();
    Vec2 centre = r ? r->area().center() : Vec2(0.0f);
    float radius = j.radius > 0.0f ? j.radius : 1.0f;
    return (canvas - centre) / radius;
}

Button* buttonUnder(Vec2 canvas) {
    Component* hit = UiSystem::hitTest(canvas);
    return hit ? hit->gameObject().getComponentInParent<Button>() : nullptr;
}

}  // namespace

PointerInput::Pointer* PointerInput::find(long long id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    return it != pointers_.end() ? &*it : nullptr;
}

void PointerInput::setHovered(Button* b) {
    if (hovered_.get() == b) return;
    if (Button* old = hovered_.get()) old->hovered = false;
    hovered_ = b;
    if (b) b->hovered = true;
}

void PointerInput::down(long long id, Vec2 screen, int w, int h) {
    // A second press with the same id first ends the earlier one as a normal release, which may
    // click. This keeps ids unique in the list.
    if (find(id)) up(id, screen, w, h);
    UiFocus::setFocus(nullptr);  // a finger or the mouse takes over from the keys
    Vec2 canvas = UiRect::screenToCanvas(screen, w, h);
    Pointer p;
    p.id = id;
    p.last = canvas;
    if (Component* hit = UiSystem::hitTest(canvas)) {
        GameObject& o = hit->gameObject();
        // The hit may be a label or icon, so the owner is searched for upwards. The first usable
        // match wins, and a disabled joystick lets the search go on.
        if (auto* j = o.getComponentInParent<Joystick>(); j && j->isActiveAndEnabled()) {
            p.stick = j;
            j->setValue(stickValue(*j, canvas));
        } else if (auto* d = o.getComponentInParent<DragArea>(); d && d->isActiveAndEnabled()) {
            p.drag = d;
            d->setTouching(true);
        } else if (auto* b = o.getComponentInParent<Button>(); b && b->canPress()) {
            p.button = b;
            b->pointerDown();
        }
    }
    // Stored even when nothing was hit, so that hover() stays quiet until the mouse is released.
    pointers_.push_back(std::move(p));
}

void PointerInput::move(long long id, Vec2 screen, int w, int h) {
    Pointer* p = find(id);
    Vec2 canvas = UiRect::screenToCanvas(screen, w, h);
    if (!p) return;
    if (DragArea* d = p->drag.get()) d->addDrag(canvas - p->last);
    if (Joystick* j = p->stick.get()) j->setValue(stickValue(*j, canvas));
    if (id == kMouse)
        setHovered(p->button && buttonUnder(canvas) == p->button.get() ? p->button.get() : nullptr);
    p->last = canvas;
}

void PointerInput::up(long long id, Vec2 screen, int w, int h) {
    Pointer* p = find(id);
    if (!p) return;
    Vec2 canvas = UiRect::screenToCanvas(screen, w, h);
    // Taken out of the list before any handler runs; after the erase p no longer points at this
    // pointer.
    Pointer released = std::move(*p);
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    if (DragArea* d = released.drag.get()) {
        d->addDrag(canvas - released.last);
        d->setTouching(false);
    }
    if (Joystick* j = released.stick.get()) j->setValue(Vec2(0.0f));
    // A click only when the pointer comes up over the button it went down on.
    if (Button* b = released.button.get()) b->pointerUp(buttonUnder(canvas) == b);
}

void PointerInput::hover(Vec2 screen, int w, int h) {
    if (find(kMouse)) return;
    Button* b = buttonUnder(UiRect::screenToCanvas(screen, w, h));
    setHovered(b && b->canPress() ? b : nullptr);
}

void PointerInput::cancelAll() {
    // The list is emptied first, so a release handler that calls back in finds no pointers.
    auto all = std::move(pointers_);
    pointers_.clear();
    for (auto& p : all) {
        if (DragArea* d = p.drag.get()) d->setTouching(false);
        if (Joystick* j = p.stick.get()) j->setValue(Vec2(0.0f));
        if (Button* b = p.button.get()) b->pointerUp(false);
    }
    setHovered(nullptr);
}

}  // namespace ts
