#include "movement/grid_map.h"

namespace zubo::Grid {

GridMap::GridMap(const TileMap& map) { Initialize(map); }

void GridMap::Initialize(const TileMap& map) {
    const CellBounds b = map.cellBounds();
    if (b.sizeX <= 0 || b.sizeY <= 0) return;
    // Only the first depth layer counts; x runs fastest in the block.
    const std::vector<int> tiles = map.tilesBlock(b);
    for (int i = 0; i < b.sizeX; ++i)
        for (int j = 0; j < b.sizeY; ++j) {
            size_t at = size_t(i) + size_t(j) * size_t(b.sizeX);
            if (at < tiles.size() && tiles[at] != 0) {
                Vec2i p(b.x + i, b.y + j);
                Cells_.emplace(p, GridCell(p));
            }
        }
}

}  // namespace zubo::Grid
