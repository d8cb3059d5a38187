/*
 * Moves an object by distance, not by point: each frame turns speed and time into a budget and
 * spends it over as many points as it reaches. The state, the next index and the held flag tie the
 * calls together. A stop or pause made before the start keeps onStart from moving the object, and
 * resume looks for the nearest point only after a stop, so a paused run keeps its target.
 */
#include "platform/pathmover/PathMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/maths/Maths.h"

namespace ts {

void PathMover::onStart() {
    if (moveOnStart && !held_ && state_ == State::Stopped && !points.empty()) {
        next_ = nearestPoint();
        state_ = State::Moving;
    }
}

void PathMover::stop() {
    held_ = true;
    state_ = State::Stopped;
    finished_ = false;
}

void PathMover::pause() {
    held_ = true;
    if (state_ == State::Moving) state_ = State::Paused;
}

void PathMover::resume() {
    if (points.empty()) return;
    if (state_ == State::Stopped) next_ = nearestPoint();
    state_ = State::Moving;
    finished_ = false;
}

int PathMover::nearestPoint() const {
    Vec3 p = transform().position();
    int best = 0;
    float bestD = kInfinity;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float d = distance(points[i], p);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void PathMover::onUpdate() {
    if (state_ != State::Moving || points.empty()) return;
    float dt = time::deltaTime();
    if (dt <= 0.0f) return;
    Transform& t = transform();
    float budget = speed * dt;
    Vec3 pos = t.position();
    Vec3 heading(0.0f);
    // Points lying close together or in one place use up little or no budget, so a looping path
    // needs this bound on its turns.
    for (int guard = 0; guard < 64 && budget > 0.0f; ++guard) {
        if (next_ < 0 || next_ >= static_cast<int>(points.size())) next_ = 0;
        Vec3 goal = points[next_];
        float d = distance(pos, goal);
        if (d > 1e-5f) heading = (goal - pos) / d;
        if (d > budget) {
            pos = moveTowards(pos, goal, budget);
            budget = 0.0f;
            break;
        }
        pos = goal;
        budget -= d;
        if (next_ + 1 < static_cast<int>(points.size())) {
            ++next_;
        } else if (loop) {
            next_ = 0;
        } else {
            finished_ = true;
            state_ = State::Stopped;
            break;
        }
        if (points.size() == 1) break;
    }
    t.setPosition(pos);
    // heading is a unit vector, or still zero if no distance was covered; zero gives no direction
    // to look in.
    if (faceDirection && magnitude(heading) > 0.5f) {
        t.setRotation(rotateTowards(t.rotation(), lookRotation(heading), turnSpeed * dt));
    }
}

}  // namespace ts
