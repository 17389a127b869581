#include "level/level_undo.h"

#include <algorithm>
#include <utility>

#include "actors/amazon_boss_manager.h"
#include "actors/boss_manager.h"
#include "actors/halloween_boss_manager.h"
#include "core/level_attempt.h"
#include "level/coin_savin_manager.h"
#include "level/level_time_script.h"
#include "movement/grid_manager.h"
#include "movement/moveable_cell.h"
#include "movement/raycast_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

class LevelUndo::Plan : public Component {
public:
    int scene = -1;
    std::vector<Swipe> swipes;
    int64_t until = 0;  // the step the undone swipe was taken at
    int32_t timeLeft = 0;
};

void LevelUndo::awake() { loadStep_ = time().fixedStepCount; }

void LevelUndo::start() {
    Engine& e = engine();
    boss_ = e.findObjectOfType<BossManager>() || e.findObjectOfType<AmazonBossManager>() ||
            e.findObjectOfType<HalloweenBossManager>();
    if (boss_ && undoButton) undoButton->object().setActive(false);
    listen();
    if (auto* plan = e.findObjectOfType<Plan>()) {
        if (plan->scene == e.activeSceneIndex() && !boss_) {
            replay_ = std::move(plan->swipes);
            until_ = plan->until;
            timeLeft_ = plan->timeLeft;
            replaying_ = true;
        }
        e.destroy(plan->object());
    }
}

void LevelUndo::listen() {
    if (auto* director = engine().findObjectOfType<RaycastManager>())
        director->onSwipe = [this](Key key) {
            const int way = key == Key::Right ? 0 : key == Key::Left ? 1 : key == Key::Up ? 2 : 3;
            record(key, way);
        };
    if (auto* grid = engine().findObjectOfType<Grid::GridManager>()) {
        grid->onSwipe = [this, grid](Grid::MoveDirection d) {
            // Played back through the keys the grid players listen to.
            const Grid::MoveableCell* cell = nullptr;
            for (auto& c : grid->cells)
                if (c) cell = c.get();
            if (!cell) return;
            switch (d) {
                case Grid::MoveDirection::Right: record(cell->right, 0); break;
                case Grid::MoveDirection::Left: record(cell->left, 1); break;
                case Grid::MoveDirection::Up: record(cell->up, 2); break;
                case Grid::MoveDirection::Down: record(cell->down, 3); break;
                case Grid::MoveDirection::None: break;
            }
        };
    }
}

int64_t LevelUndo::step() const { return time().fixedStepCount - loadStep_; }

void LevelUndo::record(Key key, int way) { swipes_.push_back({key, step(), way}); }

bool LevelUndo::atRest() const {
    Engine& e = engine();
    for (auto* director : e.findObjectsOfType<RaycastManager>()) {
        if (director->moving()) return false;
        for (auto& p : director->players)
            if (p && p->isMoving) return false;
    }
    for (auto* grid : e.findObjectsOfType<Grid::GridManager>()) {
        if (grid->pendingRequests() > 0) return false;
        for (auto& c : grid->cells)
            if (c && c->isMoving()) return false;
    }
    return true;
}

bool LevelUndo::canUndo() const {
    return !boss_ && !replaying_ && !swipes_.empty() && time().timeScale > 0 &&
           attempt::outcome(*this) == AttemptOutcome::None && atRest();
}

void LevelUndo::update() {
    if (replaying_) {
        replayFrame();
    } else {
        Input& in = input();
        if (in.keyDown(Key::Z) || in.keyDown(Key::Backspace) || in.keyDown(Key::PadX)) Undo();
    }
    if (undoButton) undoButton->interactable = canUndo();
}

void LevelUndo::Undo() {
    if (!canUndo()) return;
    Engine& e = engine();
    SceneObject& holder = e.create("Undo Plan");
    Plan& plan = holder.add<Plan>();
    plan.scene = e.activeSceneIndex();
    plan.until = swipes_.back().step;
    plan.swipes.assign(swipes_.begin(), swipes_.end() - 1);
    auto* timer = e.findObjectOfType<LevelTimeScript>();
    plan.timeLeft = timer ? timer->LevelTime : 0;
    e.dontDestroyOnLoad(holder);
    // The replay takes back the coins it keeps, each paid once.
    if (auto* coins = e.findObjectOfType<coinSavinManager>()) coins->WithdrawSinceLoad();
    e.loadSceneWithoutFade(plan.scene);
}

// One frame of the replay, run at the end of the one before: a swipe due at
// the next step is pressed now so that step's frame sees it; one due at this
// step (a swipe that moved nothing, then another before the next step) is
// pressed for a frame that runs no step.
void LevelUndo::replayFrame() {
    Engine& e = engine();
    // A freeze or an ended attempt would never reach the step: stop where it is.
    if (time().timeScale <= 0 || attempt::outcome(*this) != AttemptOutcome::None) return endReplay();
    const int64_t now = step();
    float ahead = time().fixedDeltaTime;
    if (next_ < replay_.size() && replay_[next_].step <= now + 1) {
        const Swipe& s = replay_[next_++];
        input().pressKey(s.key);
        input().releaseKey(s.key);
        if (s.step <= now) ahead = 0;
    } else if (next_ >= replay_.size() && now >= until_) {
        return endReplay();
    }
    e.runAhead(ahead);
}

void LevelUndo::endReplay() {
    replaying_ = false;
    replay_.clear();
    if (auto* timer = engine().findObjectOfType<LevelTimeScript>()) timer->KeepTimeLeft(timeLeft_);
}

}  // namespace zubo

using zubo::LevelUndo;

ZUBO_COMPONENT(LevelUndo, reg.field("undoButton", &LevelUndo::undoButton); reg.op("Undo", &LevelUndo::Undo))
