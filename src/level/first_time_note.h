// A level's note over the board: shown the first time a player opens the
// level, and left out at every later opening (a retry too); the bought hint
// stays in the level's menu for any time.
#pragma once

#include "platform/object.h"

namespace zubo {

class FirstTimeNote : public Component {
public:
    void awake() override;
};

}  // namespace zubo
