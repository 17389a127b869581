// The compact level format: an ASCII map, a legend of prefabs, the level's
// numbers, links between buttons or switches and doors, and extra objects.
// expandLevel() turns a level and the common level frame into a scene.
// content/README.md describes the format for level designers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/content_json.h"
#include "content/prefab_library.h"
#include "content/scene_def.h"

namespace zubo::content {

struct LegendEntry {
    char symbol = ' ';
    std::vector<Json> uses;  // object nodes placed in the cell, in order
    std::vector<std::string> roles;  // one per use ("wall", "player", "goal"...), for the solver
    std::string link;        // "Component.field" that links from this symbol fill
    std::string cells;       // "Component.field" that takes the linked objects' cells, by the same index
    bool group = false;      // its objects join the moving group ($group)
    Origin where;
};

struct LevelLink {
    char from = ' ';
    std::vector<char> to;
    std::string field;  // overrides the legend's "link"
    std::string cells;  // overrides the legend's "cells"
    Origin where;
};

struct LevelDoc {
    std::string file;
    std::string model = "ray";  // "ray" or "grid"
    int par = -1;               // fewest swipes, as the solver found; -1: not written
    std::vector<std::string> solution;  // a winning line of swipes ("right", ...); played by the checker
    std::string frame;          // the frame file; empty: by model
    // The level's name over the board; empty: "Level N" (a boss has its own name).
    std::string title, titleFa;
    Json numbers = Json::object();
    std::vector<std::string> map;  // top row first
    std::map<char, LegendEntry> legend;
    std::vector<LevelLink> links;
    Json extras = Json::array();
    int width = 0, height = 0;

    // Cell (x, y) with y = 0 the bottom row; ' ' outside the map.
    char at(int x, int y) const;
    Origin cellOrigin(int x, int y) const;
};

LevelDoc readLevel(const Json& doc, const std::string& file, const PrefabLibrary& prefabs);

// What the frame may use besides the level's numbers.
struct LevelPlace {
    int buildIndex = -1;
    std::string sceneName;
};

// The level plus the frame: "$name" texts in the frame and the extras become
// the level's numbers and these: $width $height $centerX $centerY
// $cameraSize $buildIndex $nextIndex $chapter $levelNumber $chapterMenu
// $title $titleFa (the level's own name, or "Level N" in either language)
// $group (references to the moving group) $floorRows (the map's floor as tile
// rows) $gridRows (the cells a grid player may enter: floor that is not wall)
// $sceneName $par $hint $hintFa (the stored solution in words,
// or empty).
SceneDef expandLevel(const LevelDoc& level, const Json& frame, const std::string& frameFile,
                      const PrefabLibrary& prefabs, const LevelPlace& place);

}  // namespace zubo::content
