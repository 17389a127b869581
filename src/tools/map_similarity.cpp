/*
 * Boils a level down to one character per cell, crops away the wall around it, and scores two such
 * maps against each other. tilesOf makes the maps; similarity then lays each orientation of the
 * second, made by turned, over the first at every overlapping shift and keeps the best score.
 * Cells outside a map read as wall, and wall is left out of the comparison, so size and margins do
 * not matter by themselves.
 */
#include "tools/map_similarity.h"

#include <algorithm>
#include <climits>

namespace zubo::tools {

char MapTiles::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return '#';
    return kind[size_t(y * width + x)];
}

namespace {

// The '.' fallback doubles as "nothing notable" for tilesOf, which goes on to the cell's next
// role. Ice and escalators lose their direction here, so a turned or mirrored copy still matches.
char kindOfRole(const std::string& role) {
    if (role == "wall") return '#';
    if (role == "hole" || role == "outside") return 'o';
    if (role == "player" || role == "guy") return 'C';
    if (role == "goal") return 'G';
    if (role == "deadly") return 'x';
    if (role == "door") return 'D';
    if (role == "open door") return 'd';
    if (role == "button") return 'b';
    if (role == "switch") return 's';
    if (role.rfind("ice ", 0) == 0) return 'i';
    if (role.rfind("escalator ", 0) == 0) return 'e';
    if (role == "inverter") return 'v';
    if (role == "walker") return 'w';
    if (role == "gun") return 'g';
    if (role == "bomb") return '*';
    return '.';
}

MapTiles turned(const MapTiles& m, int turn) {
    // turn 0-3: quarter turns; 4-7: the same after a mirror image.
    MapTiles out;
    const bool swap = turn % 2 == 1;
    out.width = swap ? m.height : m.width;
    out.height = swap ? m.width : m.height;
    out.kind.assign(size_t(out.width * out.height), '#');
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            // Mirroring comes before the quarter turn. On a 3 by 2 map, turn 1 gives a 2 by 3 map
            // and sends (2, 0) to (0, 0); turn 5 first mirrors it to (0, 0), which lands on (0,
            // 2).
            int sx = turn >= 4 ? m.width - 1 - x : x, sy = y;
            int tx = sx, ty = sy;
            switch (turn % 4) {
                case 1: tx = sy, ty = m.width - 1 - sx; break;
                case 2: tx = m.width - 1 - sx, ty = m.height - 1 - sy; break;
                case 3: tx = m.height - 1 - sy, ty = sx; break;
                default: break;
            }
            out.kind[size_t(ty * out.width + tx)] = m.at(x, y);
        }
    return out;
}

}  // namespace

MapTiles tilesOf(const content::LevelDoc& L) {
    std::vector<char> kind(size_t(L.width * L.height), '#');
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            char c = L.at(x, y), k = '#';
            if (c == ' ') k = L.model == "grid" ? 'o' : '#';  // a blank: a hole on the grid, outside on the ray floor
            else if (auto it = L.legend.find(c); it != L.legend.end()) {
                k = '.';
                // The first role that is not plain floor decides, so the order of roles in the
                // legend matters.
                for (auto& role : it->second.roles)
                    if (char r = kindOfRole(role); r != '.') {
                        k = r;
                        break;
                    }
            } else {
                k = '.';
            }
            kind[size_t(y * L.width + x)] = k;
            if (k != '#') {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    MapTiles out;
    // x1 is still -1 when every cell is wall; the result is then an empty 0 by 0 map.
    if (x1 < 0) return out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.kind.push_back(kind[size_t(y * L.width + x)]);
    return out;
}

int similarity(const MapTiles& a, const MapTiles& b) {
    auto open = [](const MapTiles& m) {
        return int(std::count_if(m.kind.begin(), m.kind.end(), [](char k) { return k != '#'; }));
    };
    const int na = open(a), nb = open(b);
    // Past this, at least one map has an open cell, so the divisor below is never zero.
    if (na + nb == 0) return 100;
    int best = 0;
    for (int turn = 0; turn < 8; ++turn) {
        const MapTiles t = turned(b, turn);
        // Shifts keep at least one row and column overlapping: widths 5 and 3 give dx from -2 to
        // 4.
        for (int dy = -(t.height - 1); dy < a.height; ++dy)
            for (int dx = -(t.width - 1); dx < a.width; ++dx) {
                int both = 0, equal = 0;
                for (int y = std::max(0, dy); y < std::min(a.height, dy + t.height); ++y)
                    for (int x = std::max(0, dx); x < std::min(a.width, dx + t.width); ++x) {
                        char ka = a.at(x, y), kb = t.at(x - dx, y - dy);
                        if (ka == '#' || kb == '#') continue;
                        ++both;
                        equal += ka == kb;
                    }
                // Turning keeps the open count, so nb holds for t. With na 10, nb 12, both 9 and
                // equal 8, shown is 13 and the score 61; rounding down leaves 100 for full matches
                // only.
                const int shown = na + nb - both;  // cells open in either
                best = std::max(best, equal * 100 / shown);
            }
    }
    return best;
}

}  // namespace zubo::tools
