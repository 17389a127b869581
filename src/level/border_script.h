// The frame around the play field. A character that touches it is out of
// bounds: `borderDeathTime` seconds of game time later the level restarts for
// a heart or, with none left, the chapter's level menu opens. Bullets that
// reach it are removed.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

namespace zubo {

class BorderScript : public Component {
public:
    float borderDeathTime = 0;  // content

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine Finish();

    bool outOfBounds = false;
};

}  // namespace zubo
