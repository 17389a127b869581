// The first level's teacher: a hand that shows the first swipe of the
// fewest-swipe line, again and again, until the player's first swipe (or
// arrow key) moves the characters; then it is gone for good.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class SwipeHand : public Component {
public:
    std::string swipe = "right";  // right, left, up or down
    float length = 3;             // tiles the hand slides, from its object's place
    float period = 2.4f;          // seconds of one showing, the rest between included
    Ref<SceneObject> hand;        // moved along; its drawing (a child) has the fingertip at its place
    // The streak the finger leaves, from the start to the hand: its smaller
    // side is its thickness, its colour's alpha the most it shows.
    Ref<Sprite> trail;

    void start() override;
    void update() override;

private:
    bool charactersMoved() const;
    void show(float along, float alpha, float press);

    Vec2 way{1, 0};
    float clock = 0;
    float thickness = 0.3f;
    float trailAlpha = 0.4f;
    std::vector<std::pair<Ref<SceneObject>, Vec3>> starts;
};

}  // namespace zubo
