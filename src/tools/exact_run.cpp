/*
 * Plays swipes of one level in a headless engine, stepped at a fixed 0.02 s, and reads the scene
 * back in the model's terms. restart() loads the level and collects the objects that other methods
 * watch; replay() is a restart followed by a line of swipes. swipe() presses a key and steps the
 * engine until the level rests or is decided. seen() and coinsTaken() then turn the scene's
 * objects into the cells and bit masks the solver uses, so the two can be compared. A restart()
 * must come before the first swipe.
 */
#include "tools/exact_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/bomb_script.h"
#include "actors/ice_berg.h"
#include "actors/iceberg_ray.h"
#include "content/scene_builder.h"
#include "level/coin_script.h"
#include "level/level_ender.h"
#include "level/level_undo.h"
#include "movement/button_toggle.h"
#include "movement/escalater.h"
#include "movement/grid_manager.h"
#include "movement/inverse_movement.h"
#include "movement/moveable_cell.h"
#include "movement/ray_button.h"
#include "movement/ray_powered_move.h"
#include "movement/raycast_manager.h"
#include "platform/animation.h"

namespace zubo::tools {

namespace {

constexpr double kStep = 0.02;

Cell cellOf(const SceneObject& o) {
    // Positions are rounded, not cut, so an object slightly off the grid keeps its cell: 2.98
    // gives column 3, where a plain cast would give 2.
    const Vec3 p = o.transform().position();
    return {int(std::lround(p.x)), int(std::lround(p.y))};
}

Key keyOf(Swipe s) {
    switch (s) {
        case Swipe::Right: return Key::Right;
        case Swipe::Left: return Key::Left;
        case Swipe::Up: return Key::Up;
        case Swipe::Down: return Key::Down;
    }
    return Key::Right;
}

}  // namespace

ExactRun::ExactRun(const content::ContentLibrary& lib, int index, const SolverLevel& model)
    : index_(index), L_(model), device_("", host.log()) {
    device_.provide(host.engine().services());
    host.onFrame = [this](double dt) { device_.advance(dt); };
    // The level is read and validated once; every line builds it again from that.
    std::vector<SceneEntry> entries = lib.sceneEntries();
    auto scene = std::make_shared<content::SceneDef>(lib.readScene(index));
    // A scene that fails validation keeps the build the list came with. Otherwise the lambda
    // shares ownership of the parsed scene, and each build works on a copy, so the parsed one
    // stays as read for the next restart.
    if (index >= 0 && size_t(index) < entries.size() && content::validateScene(*scene).empty())
        entries[size_t(index)].build = [scene](Engine& engine) {
            content::SceneDef copy = *scene;
            content::buildScene(copy, engine);
        };
    host.engine().setSceneList(entries);
}

bool ExactRun::restart() {
    Engine& e = host.engine();
    // A fresh store: the level keeps the coins a player took in it for good.
    host.store().deleteAll();
    if (!e.loadSceneNow(index_)) return false;
    undo_ = e.findObjectOfType<LevelUndo>();
    directors_.clear();
    for (auto* d : e.findObjectsOfType<RaycastManager>()) directors_.push_back(d);
    grids_.clear();
    for (auto* g : e.findObjectsOfType<Grid::GridManager>()) grids_.push_back(g);
    goals_.clear();
    for (auto* g : e.findObjectsOfType<LevelEnder>()) goals_.push_back(g);
    // A character at rest on an escalator is carried on `Delay` later: there,
    // only that long without a move is a rest.
    float delay = 0;
    escalators_.clear();
    for (auto* esc : e.findObjectsOfType<Escalater>()) {
        delay = std::max(delay, esc->Delay);
        escalators_.push_back(cellOf(esc->object()));
    }
    // Two steps of margin on top of the delay: 0.5 s at 0.02 s a step is 25, so 27 still steps
    // count as rest. With no delay one is enough.
    restSteps_ = delay > 0 ? int(std::ceil(delay / kStep)) + 2 : 1;
    // The baseline for characterGone(), counted before the first step so that a character lost
    // during the opening steps is noticed.
    characters_ = characters();
    // The start callbacks and the first steps, as every start of the level has them.
    for (int i = 0; i < 3; ++i) step();
    coinsAtStart_ = coinsStanding();
    // outcome() reads its answer from LevelUndo, so a level without one counts as not loaded and
    // replay() fails.
    return undo_ != nullptr;
}

bool ExactRun::replay(const std::vector<Swipe>& swipes) {
    if (!restart()) return false;
    for (Swipe s : swipes) swipe(s);
    return true;
}

void ExactRun::step() { host.frame(kStep); }

bool ExactRun::atRest() const {
    for (auto& d : directors_) {
        if (!d) continue;
        if (d->moving()) return false;
        for (auto& p : d->players)
            if (p && p->isMoving) return false;
    }
    for (auto& g : grids_) {
        if (!g) continue;
        if (g->pendingRequests() > 0) return false;
        for (auto& c : g->cells)
            if (c && c->isMoving()) return false;
    }
    // A confirmation still running can only win once every goal is taken.
    bool allTaken = !goals_.empty(), confirming = false;
    for (auto& g : goals_) {
        if (!g) continue;
        // With two goals and one taken, its running confirmation does not hold up the rest; with
        // both taken, one not yet held does. A level without goals never waits here.
        allTaken = allTaken && g->InLevelEnder;
        confirming = confirming || (g->InLevelEnder && !g->held());
    }
    return !(allTaken && confirming);
}

bool ExactRun::onEscalator() {
    if (escalators_.empty()) return false;
    for (const char* tag : {"Player", "guys"})
        for (SceneObject* o : host.engine().findAllWithTag(tag))
            if (std::find(escalators_.begin(), escalators_.end(), cellOf(*o)) != escalators_.end()) return true;
    return false;
}

void ExactRun::swipe(Swipe s) {
    ++swipes_;
    Input& in = host.engine().input();
    // The key is down for exactly one step, so the next swipe() is a new press even in the same
    // direction.
    in.pressKey(keyOf(s));
    step();
    in.releaseKey(keyOf(s));
    // Ten seconds of game time at most: no swipe of a level lasts that long.
    int still = 0;
    for (int guard = 0; guard < 500 && still < restSteps_ && outcome() == AttemptOutcome::None; ++guard) {
        step();
        // `still` counts steps at rest in a row and falls to 0 on any movement. Off an escalator
        // the first one ends the swipe even where restSteps_ is 27; on one, the full count is
        // needed.
        still = atRest() ? still + 1 : 0;
        if (still == 1 && !onEscalator()) break;
    }
}

void ExactRun::awaitOutcome(double seconds) {
    for (int n = int(seconds / kStep); n > 0 && outcome() == AttemptOutcome::None; --n) step();
}

AttemptOutcome ExactRun::outcome() const {
    // In play only a loss starts the level again (or leaves it), in the frame
    // that decided it.
    return undo_ ? attempt::outcome(*undo_) : AttemptOutcome::Lost;
}

size_t ExactRun::characters() {
    Engine& e = host.engine();
    return e.findAllWithTag("Player").size() + e.findAllWithTag("guys").size();
}

bool ExactRun::characterGone() { return characters() < characters_; }

State ExactRun::seen() {
    const SolverLevel& L = L_;
    Engine& e = host.engine();
    State s;
    std::vector<Cell> players, guys;
    for (SceneObject* o : e.findAllWithTag("Player")) players.push_back(cellOf(*o));
    for (SceneObject* o : e.findAllWithTag("guys")) guys.push_back(cellOf(*o));
    // Fills the slots in the model's order, drawing from one of the engine's two lists as guy[i]
    // says. A slot whose list has run out is left out, so the result can be shorter than the
    // model's.
    for (size_t i = 0, p = 0, g = 0; i < L.movers.size(); ++i)
        if (L.guy[i] && g < guys.size()) s.movers.push_back(guys[g++]);
        else if (!L.guy[i] && p < players.size()) s.movers.push_back(players[p++]);
    std::vector<char> listed(L.doors.size(), 0);
    for (auto& t : L.triggers)
        for (int d : t.doors) listed[size_t(d)] = 1;
    for (size_t d = 0; d < L.doors.size(); ++d) {
        // A door no trigger lists counts as open without a look at the scene. A listed one is open
        // only if an object tagged "open" is on its cell, and one tagged "close" there has the
        // last word.
        bool open = !listed[d];
        if (listed[d])
            for (const char* tag : {"open", "close"})
                for (SceneObject* o : e.findAllWithTag(tag))
                    if (cellOf(*o) == L.doors[d].cell) open = std::string(tag) == "open";
        if (open) s.doorsOpen |= uint64_t(1) << d;
    }
    for (Component* c : e.components()) {
        const Cell at = cellOf(c->object());
        if (auto* bomb = dynamic_cast<BombScript*>(c); bomb && bomb->hit) {
            for (size_t b = 0; b < L.bombs.size(); ++b)
                if (L.bombs[b] == at) s.lit |= uint64_t(1) << b;
        }
        int32_t presses = 0;
        if (auto* b = dynamic_cast<RayButton*>(c)) presses = b->counter2;
        if (auto* b = dynamic_cast<ButtonToggle*>(c)) presses = b->counter2;
        // Only a trigger marked `once` can be spent, and only from the second count on: 1 leaves
        // its bit clear, 2 sets it.
        if (presses > 1)
            for (size_t t = 0; t < L.triggers.size(); ++t)
                if (L.triggers[t].once && L.triggers[t].cell == at) s.spent |= uint64_t(1) << t;
    }
    // Ice is broken once it breaks (its burst played), before its block is gone.
    std::vector<char> standing(L.ices.size(), 0);
    for (Component* c : e.components()) {
        bool whole = false;
        if (auto* ice = dynamic_cast<IceBerg*>(c)) whole = !ice->broken();
        if (dynamic_cast<IcebergRay*>(c)) {
            const AnimationPlayer* burst = c->object().getInParent<AnimationPlayer>();
            whole = !(burst && burst->hasPlayed("Ice Ex"));
        }
        if (!whole) continue;
        for (size_t i = 0; i < L.ices.size(); ++i)
            if (L.ices[i].cell == cellOf(c->object())) standing[i] = 1;
    }
    // Broken means that no whole ice was found on the cell, so ice whose object is gone counts
    // too.
    for (size_t i = 0; i < L.ices.size(); ++i)
        if (!standing[i]) s.broken |= uint64_t(1) << i;
    // Only the ray levels' swipe director reads (and clears) the inverter's flag.
    s.inverse = !directors_.empty() && InverseMovement::isInverse;
    return s;
}

uint64_t ExactRun::coinsStanding() {
    const SolverLevel& L = L_;
    uint64_t standing = 0;
    for (Component* c : host.engine().components())
        if (auto* coin = dynamic_cast<coinScript*>(c); coin && coin->isActive)
            for (size_t i = 0; i < L.coins.size(); ++i)
                if (L.coins[i] == cellOf(c->object())) standing |= uint64_t(1) << i;
    return standing;
}

// Only coins standing at the start can count as taken: binary 111 at the start and 101 now give
// 010.
uint64_t ExactRun::coinsTaken() { return coinsAtStart_ & ~coinsStanding(); }

}  // namespace zubo::tools
