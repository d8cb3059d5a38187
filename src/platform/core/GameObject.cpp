/*
 * Keeps the object tree consistent as objects are moved, switched, retagged or given components,
 * and tells the world of changes it must act on. A parent owns its children and the world owns the
 * roots, so reparenting moves that ownership from one to the other. Activity is worked out by
 * walking up the parents and is not stored.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/log/Check.h"

namespace ts {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The object already carries the new tag when the world is told, so the old one is passed
    // along.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->tagChanged(*this, old);
}

bool GameObject::activeInHierarchy() const {
    if (destroyed_) return false;
    const GameObject* o = this;
    for (; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
        // Only the root's template flag is looked at, which makes its whole tree inactive.
        if (!o->parent_ && o->template_) return false;
    }
    return true;
}

bool GameObject::isTemplate() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->template_;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_ || destroyed_) return;
    // Read before the flag flips; under an inactive parent the object is inactive both before and
    // after.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    world_->objectActivationChanged(*this, was);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || destroyed_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Activity and pose are read while the old parent is still linked, as both depend on it.
    bool was = activeInHierarchy();
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
        TS_CHECK(it != sib.end(),
                 "object " + path() +
                     " is missing from its parent's children; change parents only through setParent");
        self = std::move(*it);
        sib.erase(it);
    } else {
        self = world_->releaseRoot(this);
    }
    // Nothing has been relinked yet, so the object keeps its old place.
    if (!self) return;
    linkParent(newParent);
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        world_->adoptRoot(std::move(self));
    }
    if (keepWorldPose) transform_.setPositionAndRotation(pos, rot);
    if (was != activeInHierarchy()) world_->objectActivationChanged(*this, was);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        // For "arm/hand" this takes "arm", then "hand" among its children. An empty path gives the
        // object itself, and the first child wins among equal names.
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_) {
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
    return out;
}

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and transform are set before the world hears of the component, so it can already reach
    // both.
    c->owner_ = this;
    c->transform_ = &transform_;
    components_.push_back(std::move(c));
    world_->componentAttached(ref);
}

void GameObject::removeComponent(Component* c) {
    world_->destroyComponent(c);
}

}  // namespace ts
