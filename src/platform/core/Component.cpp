/*
 * Ties a component to its world through its owner, and reaches its operations by name. One virtual
 * listing serves both to run an operation and to collect the names.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner only the flag changes, as there is no world to tell.
    if (owner_) owner_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

bool Component::invokeOperation(std::string_view name, const OpArg& arg, std::string* error) {
    auto ops = Operations::invoker(name, arg);
    operations(ops);
    if (!ops.found()) {
        if (error) *error = "no operation " + std::string(name) + " on " + std::string(typeName());
        return false;
    }
    // Here the name was found but the call failed, so the operation's own error is passed on.
    if (!ops.done()) {
        if (error) *error = ops.error();
        return false;
    }
    return true;
}

std::vector<std::string> Component::operationNames() {
    std::vector<std::string> names;
    auto ops = Operations::lister(&names);
    operations(ops);
    return names;
}

}  // namespace ts
