// Which ad units the game loads from. The production units are configuration:
// the defaults below, or a settings file read at start-up (before the first
// scene with ads loads), with lines "rewarded = <unit>" and
// "interstitial = <unit>"; '#' starts a comment.
#pragma once

#include <string>

namespace zubo {

struct AdUnitIds {
    std::string rewarded = "zubo-rewarded-main";
    std::string interstitial = "zubo-interstitial-main";

    // The units every ad manager is built with.
    static AdUnitIds& production();
};

// Reads a settings file into `out`. Returns an empty text, or an error naming
// the file and the line; on error `out` is left as it was.
std::string loadAdUnits(const std::string& path, AdUnitIds& out);

}  // namespace zubo
