#include "weapons/DestroyBullet.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace ts {

void DestroyBullet::onCreate() {
    destroy(&gameObject(), kLifetime);
}

void DestroyBullet::onContactBegin(const Contact& contact) {
    destroyAtEndOfFrame(&gameObject());
    // Null on both sides means scenery meeting a body-less shot, which still sparks.
    if (contact.rigidbody && contact.rigidbody == gameObject().getComponent<Rigidbody>()) return;
    if (!spark) return;
    for (const ContactPoint& p : contact.points) spawn(*spark, p.point, Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ts
