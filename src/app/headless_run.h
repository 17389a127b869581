// The headless run of the executable: a scene, a script of player steps, and
// a JSON dump of what a player or the store would see.
#pragma once

#include <string>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"

namespace zubo::app {

// Runs the steps of `script` (text, one step per line) on `host`; returns ""
// or what was wrong, naming the line.
std::string runScript(HeadlessHost& host, const std::string& script, const std::string& scriptName);

// The dump: active scene, time scale, saved keys, log lines, and every object
// tagged "Player" or "guys".
std::string dumpJson(HeadlessHost& host);

}  // namespace zubo::app
