// How alike two levels' maps are, as a player would notice: the same layout
// turned, mirrored or shifted is the same level.
#pragma once

#include <vector>

#include "content/level_format.h"

namespace zubo::tools {

// A map as kinds of tile, cut to the cells that are not wall: '#' wall, '.'
// floor (coins and decoration are floor), 'o' hole, 'C' character, 'G' goal,
// 'x' deadly, 'D' closed door, 'd' open door, 'b' button, 's' switch, 'i'
// ice, 'e' escalator, 'v' inverter, 'w' walker, 'g' gun, '*' bomb.
struct MapTiles {
    int width = 0, height = 0;
    std::vector<char> kind;  // row by row, y = 0 first
    char at(int x, int y) const;  // '#' outside
};

MapTiles tilesOf(const content::LevelDoc& level);

// The best, over the eight turns and mirror images of `b` and every shift,
// of the percentage of cells that are equal in both, counting only cells
// that are not wall in at least one of them. 100: the same map.
int similarity(const MapTiles& a, const MapTiles& b);

}  // namespace zubo::tools
