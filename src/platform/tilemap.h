// A tile map: integer cells whose centres sit on whole world coordinates
// (cell (x, y) is centred at the map object's position plus (x, y)).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace zubo {

struct CellBounds {
    int x = 0, y = 0, z = 0;              // origin
    int sizeX = 0, sizeY = 0, sizeZ = 1;  // extent
};

class TileMap : public Component {
public:
    // Tile ids are >= 1; 0 is no tile. Scene files set "tiles" as rows of
    // text with "rows"/"legend" through the content loader, or cell by cell.
    void setTile(int x, int y, int tile = 1);
    void clearTile(int x, int y);
    void clear() { tiles_.clear(); }
    int tileAt(int x, int y) const;
    bool hasTile(int x, int y) const { return tileAt(x, y) != 0; }

    // The smallest box holding every tile.
    CellBounds cellBounds() const;
    // The tiles inside `b`, x fastest, then y, then z; 0 where there is none.
    std::vector<int> tilesBlock(const CellBounds& b) const;
    // Every tile, for drawing.
    const std::map<std::pair<int, int>, int>& tiles() const { return tiles_; }

    Vec2 cellCentre(int x, int y) const;

private:
    std::map<std::pair<int, int>, int> tiles_;
};

}  // namespace zubo
