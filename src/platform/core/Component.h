#pragma once
// Components live on game objects. Engine components (colliders, renderers, UI elements) and the
// game's behaviours share these lifecycle hooks; behaviours add the per-frame ones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Operations.h"

namespace ts {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    Transform& transform() const;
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

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreate ran
    bool live_ = false;     // onEnable ran without a matching onDisable
};

// Gives a component class its type name and deep copy.
#define TS_COMPONENT(Type)                                    \
public:                                                       \
    static constexpr std::string_view kTypeName = #Type;      \
    std::string_view typeName() const override {              \
        return kTypeName;                                     \
    }                                                         \
    std::unique_ptr<::ts::Component> clone() const override { \
        return std::make_unique<Type>(*this);                 \
    }

}  // namespace ts
