// What a content file may hold at most, so that no file, however broken or
// hostile, can exhaust memory, the stack or time. content/README.md lists them
// for level designers; the built-in content stays far below each.
#pragma once

#include <cstddef>

namespace zubo::content::limits {

constexpr size_t kFileBytes = 1 << 20;     // one content file: 1 MB
constexpr int kNesting = 64;               // lists and objects inside one another in a file
constexpr size_t kObjectKeys = 1000;       // keys of one JSON object (each key is looked up in order)
constexpr int kObjectDepth = 64;           // objects inside objects, through prefab uses too
constexpr size_t kSceneObjects = 10000;    // objects in one scene, children and the level frame included
constexpr int kMapSide = 64;               // a level map's rows, and cells in a row
constexpr double kPlacement = 1e6;         // |position|, |rotation| and |scale| of an object
constexpr double kSoundSeconds = 60;       // one sound recipe, a melody included
constexpr double kHighestFrequency = 20000;  // Hz

}  // namespace zubo::content::limits
