// Checks a read scene against the registry and builds it into the engine.
//
// References: a field that holds objects takes texts of these forms
//   "@Name"        the one object of that name in the scene (a fault if several)
//   "@Name/Child"  a path below it;  "@/Root/Child" a path from a root object
//   "@."  "@./Child"  "@../Sibling"  relative to the object holding the field
#pragma once

#include <string>
#include <vector>

#include "content/scene_def.h"
#include "platform/engine.h"

namespace zubo::content {

// Every fault of the scene, without building anything: unknown components and
// fields, values of the wrong type, references to missing objects, calls of
// operations the target does not have.
std::vector<Problem> validateScene(SceneDef& scene);

// Builds the objects into `engine` (inside a SceneBuilder). Throws a
// ContentError on a fault validation could not see.
void buildScene(SceneDef& scene, Engine& engine);

// Validates, then builds: what a scene list entry's builder runs.
void loadScene(SceneDef& scene, Engine& engine);

}  // namespace zubo::content
