// Small maps for the solver's tests, read through the real level reader, so
// the legend's roles are the game's own prefabs.
#pragma once

#include <string>
#include <vector>

#include "content/content_json.h"
#include "content/prefab_library.h"
#include "tools/level_solver.h"

namespace zubo::tools::testing {

// The library is built on the first call and shared by every later one, so the prefab files are
// read once per test program. The reference stays good until the program ends.
inline const content::PrefabLibrary& prefabs() {
    static content::PrefabLibrary p = [] {
        content::PrefabLibrary out;
        for (const char* f : {"prefabs/game.json", "prefabs/grid.json", "prefabs/chapter3.json"})
            out.addFile(content::readJsonFile(std::string(ZUBO_SOURCE_DIR) + "/content", f), f);
        return out;
    }();
    return p;
}

// Any model name other than "grid" gets the ray legend. The same letter can stand for different
// prefabs in the two: ">" is IceRight on a grid map and Escalator Right on a ray map.
inline content::LevelDoc levelDoc(const std::string& model, std::vector<std::string> rows, content::Json links) {
    content::Json legend =
        model == "grid"
            ? content::Json{{"#", "Wall"}, {"B", "GridBlue"}, {"P", "GridPink"}, {"N", "GridGreen"}, {"G", "Goal"},
                            {"2", "Goal2"}, {"x", "Spike"}, {"D", "GridDoor"}, {"d", "GridDoorOpen"},
                            {">", "IceRight"},
                            {"a", {{"place", "GridButton"}, {"link", "ButtonToggle.Block"}}},
                            {"s", {{"place", "GridSwitch"}, {"link", "SwitchToggle.Block"}}}}
            : content::Json{{"#", "Wall"}, {"B", "Blue"}, {"P", "Pink"}, {"N", "Green"}, {"G", "Goal"},
                            {"2", "Goal2"}, {"x", "Spike"}, {"D", "SwitchDoor"}, {"d", "OpenGate"},
                            {"r", "Ice Right"}, {"i", "Inverter"}, {">", "Escalator Right"},
                            {"<", "Escalator Left"}, {"c", "Coin"}, {"g", "Gun"}, {"e", "Eater"},
                            {"s", {{"place", "Switch"}, {"link", "RaySwitch.Block"}}}};
    // No extras are passed, so a piece that refers to other objects by path needs a document of
    // its own.
    content::Json doc = {{"model", model}, {"map", rows}, {"legend", legend}, {"links", links}};
    return content::readLevel(doc, "test.json", prefabs());
}

// Without links the default is an empty JSON array, not null.
inline SolverLevel grid(std::vector<std::string> rows, content::Json links = content::Json::array()) {
    return modelOf(levelDoc("grid", std::move(rows), std::move(links)));
}

inline SolverLevel ray(std::vector<std::string> rows, content::Json links = content::Json::array()) {
    return modelOf(levelDoc("ray", std::move(rows), std::move(links)));
}

// Where the characters stand after `swipes`, each of which must be taken.
inline std::vector<Cell> after(const SolverLevel& L, std::vector<Swipe> swipes) {
    // One state runs through the whole list, so each swipe starts where the last one ended.
    State s = startOf(L);
    for (Swipe w : swipes)
        if (applySwipe(L, s, w) != Outcome::Moved) return {};
    return s.movers;
}

}  // namespace zubo::tools::testing
