#pragma once
// The name key and controller bindings know an on-screen control by, when it is not the object's
// own name (two fire buttons in different control sets can both be "FireButton").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ts {

class ControlName : public Component {
    TS_COMPONENT(ControlName)
public:
    std::string name;

    ControlName() = default;
    explicit ControlName(std::string n) : name(std::move(n)) {}

    static const std::string& of(const GameObject& o) {
        auto* c = o.getComponent<ControlName>();
        return c ? c->name : o.name();
    }
};

}  // namespace ts
