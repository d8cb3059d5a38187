/*
 * Schedules the removal once at creation, so no per-frame countdown is needed.
 */
#include "weapons/DestroyAfter.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ts {

void DestroyAfter::onCreate() {
    destroy(&gameObject(), lifetime);
}

}  // namespace ts
