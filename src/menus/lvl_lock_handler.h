// Dresses a level menu's buttons as open or locked and shows their stars.
//
// Each button's children by position: 0 open look, 1 star holder (its
// children 0-2 are the stars), 2 lock mark, 3 and 4 open look.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class LvlLockHandler : public Component {
public:
    std::vector<Ref<SceneObject>> Levels;  // Levels[i] stands for build index currentChapter + i
    int32_t currentChapter = 1;            // build index of the chapter's first level

    void awake() override;

private:
    int32_t p = 0;  // build index of the lock pass
    int32_t c = 0;  // build index plus one of the star pass
};

}  // namespace zubo
