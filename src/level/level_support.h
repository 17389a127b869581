// Small pieces the level components share: reporting missing scene content,
// the settings flags, the chapter of a build index and the speed switches.
#pragma once

#include <string>

#include "platform/object.h"

namespace zubo::level {

// Logs one error line: `<Type> on "<object>": <what>`.
void reportMissing(const Component& self, const std::string& what);

// Whether sound effects / vibration are on (flag 0). Without a global
// controller the settings read as a new installation has them: all on.
bool soundOn();
bool vibrationOn();

// The level menu of the chapter that build index `n` belongs to: below 22 the
// first, up to 42 the second, up to 63 the third; empty past the chapters.
std::string chapterLevelsMenu(int n);

// The loss of a level: a heart and a restart, or with none left the chapter's
// level menu. Does nothing when the attempt already has an outcome, or past
// the chapters with no heart left.
void loseLevel(const Component& self);

// Sets the glide speed of every object tagged `tag`: `moveSpeed` of their grid
// movers when the first one is named `gridName`, `speed` of their ray movers
// when it is named `rayName`, nothing otherwise.
void setSpeedOfTagged(const Component& self, const std::string& tag, const std::string& gridName,
                      const std::string& rayName, float speed);

// Reloads the active scene by its build index.
void reloadLevel(const Component& self);

}  // namespace zubo::level
