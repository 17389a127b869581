// Small helpers the creatures, hazards and bosses share: the settings flags,
// references the scene content left empty, and the way a lost attempt ends.
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo::actors {

// Logs one error line: `what` of `self` (its type and object named) is
// missing. Each component reports each missing thing once.
void reportMissing(const Component& self, const std::string& what);

// Whether a settings flag of the global controller is on (0). Without a
// controller the settings read as a new installation has them: all on.
bool soundOn();
bool vibrationOn();

// Plays `state` when the player is set; otherwise reports `field` as missing.
void play(const Component& self, const Ref<AnimationPlayer>& player, const char* field, const std::string& state);
void play(const Component& self, const Ref<ParticleEffect>& effect, const char* field);

// A copy of a content template, shown even when the template itself is kept hidden.
SceneObject& spawn(Engine& engine, const SceneObject& original, Vec3 position, float rotation);

// The level menu of the chapter a build index belongs to ("Chapter1LevelsMenu"
// for 21 or less, ...); empty from 64 on.
std::string chapterMenuFor(int buildIndex);

// Ends a lost attempt: with a heart left one is spent and the level restarts;
// with none the chapter's level menu opens (nothing from build index 64 on).
// Does nothing once the attempt has an outcome (one outcome per attempt).
void loseAttempt(Component& self);

}  // namespace zubo::actors
