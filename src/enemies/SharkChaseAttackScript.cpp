/*
 * Measures where the prey lies along the shark's own axes and writes the four drives that
 * `SharkCharacter` applies as force and torque.
 */
#include "enemies/SharkChaseAttackScript.h"

#include "platform/maths/Maths.h"

namespace ts {

void SharkChaseAttackScript::onStart() {
    sharkCharacter = gameObject().getComponent<SharkCharacter>();
}

void SharkChaseAttackScript::onPhysicsStep() {
    SharkCharacter* shark = sharkCharacter.get();
    GameObject* prey = chaseTarget.get();
    if (!shark || !prey) return;
    const Transform& t = transform();
    const Vec3 d = prey->transform().position() - t.position();
    const float q = sqrMagnitude(d);
    // At 4 units: 16 * 0.1 = 1.6; beyond about 4.5 units it stays at 2.
    shark->forwardAccerelation = clamp(q * kDrivePerSquaredUnit, 0.0f, kMaxDrive);
    if (q < kBiteSquaredDistance) shark->Bite();
    const Vec3 n = normalized(d);
    const Vec3 right = t.right();
    const Vec3 up = t.up();
    // Unit vectors keep both drives within -1 to 1 at whatever distance.
    shark->turnAccerelation = dot(n, right);
    shark->upDownAccerelation = dot(n, up);
    // Upright: level the right side; on its side or upside down, roll hard the shorter way.
    const float r = right.y;
    if (up.y > 0.0f) {
        // A right side raised by 0.3 gives -0.3, fading as the shark levels.
        shark->rollAccerelation = -r;
    } else if (r > 0.0f) {
        shark->rollAccerelation = r - 2.0f;
    } else if (r < 0.0f) {
        shark->rollAccerelation = 2.0f - r;
    }
}

}  // namespace ts
