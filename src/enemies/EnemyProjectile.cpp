/*
 * Ends a shot in one of two ways, whichever comes first: the timer started at creation or a
 * contact.
 */
#include "enemies/EnemyProjectile.h"

#include "platform/core/World.h"

namespace ts {

void EnemyProjectile::onCreate() {
    destroy(&gameObject(), lifetime);
}

void EnemyProjectile::onContactBegin(const Contact&) {
    destroyAtEndOfFrame(&gameObject());
}

}  // namespace ts
