// Files that content names for one another (a scene list's levels, a level's
// frame, a sprite's drawing, a camera's look) must lie inside the content
// folder: a shared or player-made level must not reach the rest of the disk.
// One check serves every reader, the hosts' drawing loader included.
#pragma once

#include <string>

namespace zubo {

// The file `name` names inside `folder`: relative, without "..", and inside
// `folder` still once every symbolic link on the way is followed. Returns the
// path to open (links followed), or an empty text with `why` set to what was
// wrong. A file that does not exist resolves too: opening it tells.
std::string insideFolder(const std::string& folder, const std::string& name, std::string& why);

}  // namespace zubo
