/*
 * Converts between world space, the camera's left-handed view space and bottom-left pixels. The
 * point and ray conversions work straight from the transform and field of view, without the
 * matrices, so a change of convention must be made in both places. The camera's scale plays no
 * part in them.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace ts {

Ray Camera::screenPointToRay(Vec2 pixel, int screenWidth, int screenHeight) const {
    float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    float ndcX = (pixel.x / w) * 2.0f - 1.0f;
    float ndcY = (pixel.y / h) * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane one unit ahead. At 60 degrees and 1600 x 900, the right edge lies at x
    // = 0.577 * 1.778, about 1.03.
    Vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    const Transform& t = transform();
    Ray r;
    r.origin = t.position();
    r.direction = glm::normalize(t.rotation() * local);
    return r;
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    return screenPointToRay(pixel, Screen::width(), Screen::height());
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection, so the screen centre is returned. Points
    // behind it give negative z and mirrored x and y; check z before using them.
    if (std::abs(local.z) < 1e-6f) return Vec3(w * 0.5f, h * 0.5f, local.z);
    float ndcX = local.x / (local.z * tanHalf * (w / h));
    float ndcY = local.y / (local.z * tanHalf);
    return Vec3((ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
    Mat4 view = rot * glm::translate(Mat4(1.0f), -t.position());
    return view;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Left-handed: view +Z forward maps to clip depth -1 (near) .. 1 (far).
    float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    float n = nearClip, fa = farClip;
    Mat4 m(0.0f);
    m[0][0] = f / aspect;
    m[1][1] = f;
    m[2][2] = (fa + n) / (fa - n);
    // Puts view depth into clip w. At depth n the z row gives -n, and -n / n = -1.
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * fa * n / (fa - n);
    return m;
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    for (GameObject* o : w->findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

Mat4 Camera::drawnViewMatrix() const {
    Mat4 view = viewMatrix();
    if (shake == Vec3(0.0f)) return view;
    // Applied after the view, so a shake towards +x moves the picture left.
    return glm::translate(Mat4(1.0f), -shake) * view;
}

}  // namespace ts
