// A boss's tile in its chapter's level grid: the mark that the boss was
// beaten, from the saved key of its defeat. The tile's lock and stars are
// the level grid's own (LvlLockHandler), like every other level's.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class BeatenMark : public Component {
public:
    std::string beatenKey;  // "boss1killed", "boss2killed" or "boss3killed": 1 once beaten
    Ref<SceneObject> mark;  // shown once beaten, hidden before

    void awake() override;
};

}  // namespace zubo
