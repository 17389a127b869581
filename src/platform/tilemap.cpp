#include "platform/tilemap.h"

#include <algorithm>
#include <cstdint>

#include "platform/registry.h"

namespace zubo {

void TileMap::setTile(int x, int y, int tile) {
    if (tile <= 0) {
        clearTile(x, y);
        return;
    }
    tiles_[{x, y}] = tile;
}

void TileMap::clearTile(int x, int y) { tiles_.erase({x, y}); }

int TileMap::tileAt(int x, int y) const {
    auto it = tiles_.find({x, y});
    return it == tiles_.end() ? 0 : it->second;
}

CellBounds TileMap::cellBounds() const {
    if (tiles_.empty()) return {};
    int minX = tiles_.begin()->first.first, maxX = minX;
    int minY = tiles_.begin()->first.second, maxY = minY;
    for (const auto& [cell, tile] : tiles_) {
        minX = std::min(minX, cell.first);
        maxX = std::max(maxX, cell.first);
        minY = std::min(minY, cell.second);
        maxY = std::max(maxY, cell.second);
    }
    return {minX, minY, 0, maxX - minX + 1, maxY - minY + 1, 1};
}

std::vector<int> TileMap::tilesBlock(const CellBounds& b) const {
    if (b.sizeX <= 0 || b.sizeY <= 0 || b.sizeZ <= 0) return {};
    std::vector<int> block(size_t(b.sizeX) * size_t(b.sizeY) * size_t(b.sizeZ), 0);
    // The map is flat: only the z = 0 slice holds tiles. 64-bit sums, so a box
    // near the ends of the int range does not wrap.
    for (const auto& [cell, tile] : tiles_) {
        int64_t i = int64_t(cell.first) - b.x, j = int64_t(cell.second) - b.y, k = -int64_t(b.z);
        if (i < 0 || i >= b.sizeX || j < 0 || j >= b.sizeY || k < 0 || k >= b.sizeZ) continue;
        block[size_t(i + int64_t(b.sizeX) * (j + int64_t(b.sizeY) * k))] = tile;
    }
    return block;
}

Vec2 TileMap::cellCentre(int x, int y) const { return transform().position().xy() + Vec2(float(x), float(y)); }

}  // namespace zubo

namespace {

// "rows": texts, top row first; the bottom row is y = 0 and the first
// character x = 0. '.' and ' ' are empty, any other character is tile 1.
std::string readRows(zubo::TileMap& map, const zubo::Value& v) {
    std::vector<std::string> rows;
    auto err = zubo::FieldCodec<std::vector<std::string>>::read(v, rows);
    if (!err.empty()) return "a list of texts, the map's rows from the top (" + err + ")";
    map.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        int y = int(rows.size() - 1 - r);
        for (size_t x = 0; x < rows[r].size(); ++x)
            if (rows[r][x] != '.' && rows[r][x] != ' ') map.setTile(int(x), y);
    }
    return {};
}

// Cells left of or below the origin have no place in rows and are left out.
zubo::Value writeRows(const zubo::TileMap& map) {
    zubo::CellBounds b = map.cellBounds();
    int width = b.x + b.sizeX, height = b.y + b.sizeY;
    zubo::Value::List rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(size_t(std::max(width, 0)), '.');
        for (int x = 0; x < width; ++x)
            if (map.hasTile(x, y)) row[size_t(x)] = '#';
        rows.emplace_back(row);
    }
    return rows;
}

}  // namespace

using zubo::TileMap;

ZUBO_COMPONENT(TileMap, reg.field("rows", readRows, writeRows))
