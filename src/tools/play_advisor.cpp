#include "tools/play_advisor.h"

#include <cmath>

#include "core/saved_keys.h"
#include "menus/language_script.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"
#include "tools/level_rules.h"

namespace zubo::tools {

namespace {

// An arrow drawn pointing right, turned the way of the swipe.
float degreesOf(Swipe s) {
    switch (s) {
        case Swipe::Right: return 0;
        case Swipe::Left: return 180;
        case Swipe::Up: return 90;
        case Swipe::Down: return -90;
    }
    return 0;
}

// Beside each character on the side it is to go, half on its tile, so the
// arrow reads as "this way" and hides no other piece.
constexpr float kArrowOut = 0.6f;

}  // namespace

void PlayAdvisor::update() {
    // Asked until there is one: a host may provide the rules after the level loaded.
    if (!model_)
        if (auto* rules = engine().services().get<LevelRules>()) model_ = rules->of(engine().activeSceneIndex());
    if (!model_ || !undo) return;
    // Between swipes only: mid-glide the characters are not where the model says.
    if (undo->replaying() || !undo->atRest() || time().timeScale <= 0) {
        showArrows(false);
        return;
    }
    std::vector<int> ways;
    for (const auto& s : undo->swipes()) ways.push_back(s.way);
    if (!advisedOnce_ || ways != advised_) {
        advised_ = std::move(ways);
        advisedOnce_ = true;
        advise();
    }
    showArrows(advice_.known && advice_.wayOut && advice_.swipesToWin > 0 &&
               engine().services().store().getInt(keys::levelHint(engine().activeSceneIndex()), 0) == 1);
    pulse();
}

void PlayAdvisor::advise() {
    std::vector<Swipe> played;
    for (int w : advised_) played.push_back(Swipe(w));
    advice_ = adviseAfter(*model_, played);
    if (!model_->hazards.empty() && !(advice_.known && advice_.wayOut)) {
        const Advice harmless = adviseAfter(withoutHazards(*model_), played);
        if (harmless.known && harmless.wayOut) advice_ = harmless;
    }
    const bool stuck = advice_.known && !advice_.wayOut;
    if (noWayOut && stuck != stuck_) {
        noWayOut->setActive(stuck);
        if (stuck) {
            // The line takes the first-time note's place on the top plate; the note has been read.
            if (SceneObject* note = engine().find("Level Note")) note->setActive(false);
            LanguageScript::SetLanguageStatic();
        }
    }
    stuck_ = stuck;
}

void PlayAdvisor::showArrows(bool shown) {
    std::vector<SceneObject*> characters = engine().findAllWithTag("Player");
    for (size_t i = 0; i < hintArrows.size(); ++i) {
        SceneObject* arrow = hintArrows[i].get();
        if (!arrow) continue;
        const bool on = shown && i < characters.size();
        if (arrow->activeSelf() != on) arrow->setActive(on);
        if (!on) continue;
        const Vec3 at = characters[i]->transform().position();
        const Swipe w = advice_.next;
        const float dx = w == Swipe::Right ? kArrowOut : w == Swipe::Left ? -kArrowOut : 0;
        const float dy = w == Swipe::Up ? kArrowOut : w == Swipe::Down ? -kArrowOut : 0;
        arrow->transform().setPosition({at.x + dx, at.y + dy, at.z});
        arrow->transform().setRotation(degreesOf(advice_.next));
    }
}

void PlayAdvisor::pulse() {
    if (!undoButton) return;
    // Real time: the pulse goes on under a frozen game, as the panels move.
    const float s = stuck_ ? 1.0f + 0.12f * float(std::sin(time().unscaledTime * 2 * M_PI * 1.2)) : 1.0f;
    undoButton->transform().setLocalScale({s, s});
}

}  // namespace zubo::tools

using zubo::tools::PlayAdvisor;

ZUBO_COMPONENT(PlayAdvisor, reg.field("undo", &PlayAdvisor::undo); reg.field("noWayOut", &PlayAdvisor::noWayOut);
               reg.field("undoButton", &PlayAdvisor::undoButton);
               reg.field("hintArrows", &PlayAdvisor::hintArrows))
