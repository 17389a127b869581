// The moving boss: travels a closed route of places (the manager's children)
// and rests, eyes open, where a stop is longer than 2 seconds.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class BossManager : public Component {
public:
    Ref<SceneObject> Boss;               // content: the body that moves
    float moveSpeed = 0;                 // content: leg progress per second
    std::vector<float> time;             // content: the stop at each place, seconds
    std::vector<Ref<SceneObject>> eyes;  // content: each carries a Spike
    std::vector<Ref<AnimationPlayer>> spike;
    std::vector<Ref<AnimationPlayer>> eye;

    void start() override;

    // Blocking layer of the ray characters while the boss rests.
    static constexpr int kRestingLayer = 10;

private:
    Routine BossMove();
    void setEyes(bool open);
};

}  // namespace zubo
