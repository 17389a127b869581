// On the object named "LevelEndManager" of a level with two to five
// characters: the level is won when the first N listed pairings all hold.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class PopUpScript;

class fewBluesLevels : public Component {
public:
    std::vector<Ref<SceneObject>> LevelEndersObj;  // content: objects carrying a LevelEnder

    void start() override;

    void TwoTargetsMethod() { targetsMethod(2); }
    void ThreeTargetsMethod() { targetsMethod(3); }
    void FourTargetsMethod() { targetsMethod(4); }
    void FiveTargetsMethod() { targetsMethod(5); }

    // The N-character check.
    void targetsMethod(int characters);

private:
    Ref<PopUpScript> popUp;
    bool reported_ = false;
};

}  // namespace zubo
