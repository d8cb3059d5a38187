#pragma once
// Moves its object along a path of points at a steady speed, facing the way it goes. Stop ends
// the run (a later resume starts again from the nearest point); pause holds it where it is.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Types.h"

namespace ts {

class PathMover : public Behaviour {
    TS_COMPONENT(PathMover)
public:
    std::vector<Vec3> points;  // world positions
    float speed = 3.0f;        // units per second
    bool loop = true;
    bool faceDirection = true;
    float turnSpeed = 180.0f;  // degrees per second while facing the path
    bool moveOnStart = true;

    void stop();
    void pause();
    void resume();
    bool moving() const { return state_ == State::Moving; }
    bool paused() const { return state_ == State::Paused; }
    bool stopped() const { return state_ == State::Stopped; }
    int nextPoint() const { return next_; }
    bool finished() const { return finished_; }

    void onStart() override;
    void onUpdate() override;

private:
    enum class State { Moving, Paused, Stopped };
    int nearestPoint() const;
    State state_ = State::Stopped;
    int next_ = 0;
    bool finished_ = false;
    bool held_ = false;  // paused or stopped before the first frame: the start must not undo it
};

}  // namespace ts
