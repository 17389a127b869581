/*
 * Reads ad unit ids from a text file of "key = value" lines and holds one process-wide set of
 * them. Parsing fills a copy that replaces the caller's ids only at the end, so an error leaves
 * them unchanged. The result is empty on success, otherwise a message that starts with the path.
 */
#include "services/ad_units.h"

#include <fstream>

namespace zubo {

AdUnitIds& AdUnitIds::production() {
    static AdUnitIds units;
    return units;
}

namespace {
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string loadAdUnits(const std::string& path, AdUnitIds& out) {
    std::ifstream in(path);
    if (!in) return path + ": cannot be read";
    // Starting from the current ids keeps any key the file does not mention; a repeated key takes
    // its last value.
    AdUnitIds read = out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // A '#' starts a comment anywhere, even inside a value: "rewarded = a#b" yields "a".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) return where + "expected \"rewarded = <unit>\" or \"interstitial = <unit>\"";
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (value.empty()) return where + "the unit of \"" + key + "\" is empty";
        if (key == "rewarded")
            read.rewarded = value;
        else if (key == "interstitial")
            read.interstitial = value;
        else
            return where + "unknown setting \"" + key + "\" (expected rewarded or interstitial)";
    }
    // The loop ends at the end of the file and on a read error alike; this tells them apart before
    // anything is stored.
    if (in.bad()) return path + ": reading failed";
    out = read;
    return {};
}

}  // namespace zubo
