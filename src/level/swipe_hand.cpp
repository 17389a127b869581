/*
 * Runs a swipe demonstration off one looping clock and destroys its own object once a tagged
 * character leaves its starting place. start() settles the direction, the trail's measures and the
 * starting positions; update() compares those positions before it animates, then turns the clock
 * into progress, alpha and press values. show() alone applies these to the hand and trail, and
 * skips whichever of the two is not set.
 */
#include "level/swipe_hand.h"

#include <algorithm>
#include <cmath>

#include "level/level_support.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

namespace {

// Eases from 0 to 1 with no jump in speed at either end: 0.25 gives 0.0625 * 2.5, about 0.16,
// while 0.5 stays 0.5.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void SwipeHand::start() {
    if (swipe == "right") way = {1, 0};
    else if (swipe == "left") way = {-1, 0};
    else if (swipe == "up") way = {0, 1};
    else if (swipe == "down") way = {0, -1};
    else level::reportMissing(*this, "swipe is \"" + swipe + "\", not right, left, up or down; it shows right");
    if (!hand) level::reportMissing(*this, "hand is not set; nothing is shown");
    if (trail) {
        // Both values must be read before the first show(), which overwrites the size and alpha
        // they come from.
        thickness = std::min(trail->size.x, trail->size.y);
        trailAlpha = trail->color.a;
    }
    for (SceneObject* o : engine().findAllWithTag("Player")) starts.emplace_back(Ref<SceneObject>(o), o->transform().position());
    show(0, 0, 0);
}

bool SwipeHand::charactersMoved() const {
    for (const auto& [character, at] : starts) {
        // A character that died moved too: the lesson is over either way.
        if (!character) return true;
        const Vec3 now = character->transform().position();
        // The x and y distances are summed, so shifts of 0.03 on both axes make 0.06 and count as
        // a move; z is ignored.
        if (std::abs(now.x - at.x) + std::abs(now.y - at.y) > 0.05f) return true;
    }
    return false;
}

void SwipeHand::update() {
    if (charactersMoved()) {
        engine().destroy(object());
        return;
    }
    // Game time: a paused level holds the hand where it is.
    clock = std::fmod(clock + time().deltaTime, std::max(period, 1.0f));
    // Appear and press (0.3 s), slide (1 s), lift away (0.4 s), rest.
    if (clock < 0.3f)
        show(0, smooth(clock / 0.3f), smooth(clock / 0.3f));
    else if (clock < 1.3f)
        show(smooth((clock - 0.3f) / 1.0f), 1, 1);
    else if (clock < 1.7f)
        show(1, 1 - smooth((clock - 1.3f) / 0.4f), 1 - smooth((clock - 1.3f) / 0.4f));
    else
        show(0, 0, 0);
}

void SwipeHand::show(float along, float alpha, float press) {
    const float reach = along * length;
    if (hand) {
        // Pressing shrinks it a little, as a finger meets the glass.
        const float scale = 1.1f - 0.1f * press;
        hand->transform().setLocalPosition({way.x * reach, way.y * reach, 0});
        hand->transform().setLocalScale({scale, scale});
        if (auto* s = hand->getInChildren<Sprite>(true)) s->color.a = alpha;
    }
    if (trail) {
        // With reach 3 and thickness 0.3 the streak is 3.3 long and centred at 1.5, so it runs
        // half a thickness past both the start and the hand.
        const float streak = reach + thickness;
        trail->size = way.x != 0 ? Vec2{streak, thickness} : Vec2{thickness, streak};
        trail->transform().setLocalPosition({way.x * reach / 2, way.y * reach / 2, 0});
        // The last factor fades the trail in over the first half unit of reach: at 0.25 it shows
        // at half strength.
        trail->color.a = trailAlpha * alpha * std::min(1.0f, reach * 2);
    }
}

}  // namespace zubo

using zubo::SwipeHand;

ZUBO_COMPONENT(SwipeHand, reg.field("swipe", &SwipeHand::swipe); reg.field("length", &SwipeHand::length).range(0, 1000000);
               reg.field("period", &SwipeHand::period).range(0.01, 86400); reg.field("hand", &SwipeHand::hand);
               reg.field("trail", &SwipeHand::trail))
