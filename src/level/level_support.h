// Small pieces the level components share: reporting missing scene content,
// the speed switches and the restart. (The settings flags and the loss of an
// attempt are the actors' helpers: the same rules hold for bullets and borders.)
#pragma once

#include <string>

#include "platform/object.h"

namespace zubo::level {

// Logs one error line: `<Type> on "<object>": <what>`.
void reportMissing(const Component& self, const std::string& what);

// Sets the glide speed of every object tagged `tag`: `moveSpeed` of their grid
// movers when the first one is named `gridName`, `speed` of their ray movers
// when it is named `rayName`, nothing otherwise.
void setSpeedOfTagged(const Component& self, const std::string& tag, const std::string& gridName,
                      const std::string& rayName, float speed);

// Reloads the active scene by its build index.
void reloadLevel(const Component& self);

}  // namespace zubo::level
