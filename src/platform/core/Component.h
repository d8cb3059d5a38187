#pragma once
// Components live on game objects. Engine components (colliders, renderers, UI elements) and the
// game's behaviours share these lifecycle hooks; behaviours add the per-frame ones.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Operations.h"

namespace ts {

class Behaviour;
class GameObject;
class Transform;
class World;

// The per-frame hooks of a behaviour, as bits.
enum FrameHook : unsigned { kUpdateHook = 1u, kLateUpdateHook = 2u, kPhysicsStepHook = 4u };

// Calls one per-frame hook of items[begin, end), behaviours of one concrete type (null and
// unstarted ones skipped), with the type's override called directly. The world's walks call one
// of these per stretch of same-type behaviours, so a stretch costs one indirect call.
using HookRun = void (*)(std::vector<Behaviour*>& items, std::size_t begin, std::size_t end);
// The update, late-update and physics-step runs of the behaviour type T (defined in Behaviour.h).
template <class T>
const HookRun* hookRunsOf();

// Which per-frame hooks the type T overrides, decided from the type alone: `&T::onUpdate` names
// Behaviour's own hook unless T or a class between them declares one. A hook T hides from view
// (declared private) counts as overridden. Engine components have none.
template <class T, class Base = Behaviour>
constexpr unsigned frameHooksOf() {
    if constexpr (!std::is_base_of_v<Base, T>) {
        return 0;
    } else {
        unsigned hooks = 0;
        if constexpr (requires { &T::onUpdate; }) {
            if (!std::is_same_v<decltype(&T::onUpdate), void (Base::*)()>) hooks |= kUpdateHook;
        } else {
            hooks |= kUpdateHook;
        }
        if constexpr (requires { &T::onLateUpdate; }) {
            if (!std::is_same_v<decltype(&T::onLateUpdate), void (Base::*)()>) hooks |= kLateUpdateHook;
        } else {
            hooks |= kLateUpdateHook;
        }
        if constexpr (requires { &T::onPhysicsStep; }) {
            if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Base::*)()>) hooks |= kPhysicsStepHook;
        } else {
            hooks |= kPhysicsStepHook;
        }
        return hooks;
    }
}

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other)
        : Object(other),
          enabled_(other.enabled_),
          frameHooks_(other.frameHooks_),
          hookRuns_(other.hookRuns_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const;

    // A disabled component gets no per-frame hooks; engine components stop acting.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;

    // Lists this component's bindable operations (see Operations.h).
    virtual void operations(Operations&) {}
    bool invokeOperation(std::string_view name, const OpArg& arg, std::string* error = nullptr);
    std::vector<std::string> operationNames();

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

protected:
    // A copy of src as its concrete type T, with T's hooks (a copy made through a base class's
    // clone is that base class, and runs that class's hooks).
    template <class T>
    static std::unique_ptr<Component> cloneAs(const T& src) {
        auto c = std::make_unique<T>(src);
        c->template adoptHooksOf<T>();
        return c;
    }

private:
    friend class GameObject;
    friend class World;
    template <class T>
    void adoptHooksOf() {
        frameHooks_ = frameHooksOf<T>();
        if constexpr (frameHooksOf<T>() != 0) hookRuns_ = hookRunsOf<T>();
    }

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here so scripts reach it in one step
    bool enabled_ = true;
    bool created_ = false;               // onCreate ran
    bool live_ = false;                  // onEnable ran without a matching onDisable
    unsigned frameHooks_ = 0;            // FrameHook bits of the concrete type, set when it is added
    const HookRun* hookRuns_ = nullptr;  // its type's runs, one per hook (behaviours only)
};

// Gives a component class its type name and deep copy.
#define TS_COMPONENT(Type)                                    \
public:                                                       \
    static constexpr std::string_view kTypeName = #Type;      \
    std::string_view typeName() const override {              \
        return kTypeName;                                     \
    }                                                         \
    std::unique_ptr<::ts::Component> clone() const override { \
        return cloneAs<Type>(*this);                          \
    }

}  // namespace ts
