// What the level says to a player at rest, from the one model of its rules:
// "No way out from here: undo or retry" (and the undo button pulses) once no
// win can be reached from where the characters stand, and, once the hint is
// bought, an arrow over each character showing the next swipe of a shortest
// line from there. The position is the model's after the swipes the undo
// keeps (so a step back is advised again at once); the model-against-game
// test keeps it equal to the board.
//
// A bug's round and a cannon's column are deadly at every moment to the
// model, while in the game a crossing at the right moment lives: the line is
// said only when no win is left even with them harmless, and the arrow keeps
// off them where a line does.
#pragma once

#include <cstddef>
#include <vector>

#include "level/level_undo.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "tools/play_advice.h"

namespace zubo::tools {

class PlayAdvisor : public Component {
public:
    Ref<LevelUndo> undo;            // the swipes played since the level (re)started
    Ref<SceneObject> noWayOut;      // the line, in both languages; shown while stuck
    Ref<SceneObject> undoButton;    // pulses while stuck
    std::vector<Ref<SceneObject>> hintArrows;  // one per character, shown once the hint is bought

    void update() override;

private:
    void advise();
    void showArrows(bool shown);
    void pulse();

    const SolverLevel* model_ = nullptr;
    std::vector<int> advised_;  // the ways of the swipes last advised on
    bool advisedOnce_ = false;
    Advice advice_;
    bool stuck_ = false;
};

}  // namespace zubo::tools
