// The cells of a grid level's floor, taken from its tile map, and the small
// types the grid's group move speaks in.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "movement/vec2i.h"
#include "platform/ref.h"
#include "platform/tilemap.h"

namespace zubo::Grid {

class MoveableCell;

enum class MoveDirection : int32_t { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };

// One floor cell. A player, a closed door or an ice block fills it.
class GridCell {
public:
    explicit GridCell(Vec2i position) : Position_(position) {}
    Vec2i Position() const { return Position_; }
    bool IsFilled = false;

private:
    Vec2i Position_;
};

class GridMap {
public:
    using CellTable = std::unordered_map<Vec2i, GridCell, Vec2iHash>;

    explicit GridMap(const TileMap& map);

    // A coordinate without an entry is not floor: nothing may enter it.
    CellTable& Cells() { return Cells_; }
    const CellTable& Cells() const { return Cells_; }
    GridCell* cellAt(Vec2i p) {
        auto it = Cells_.find(p);
        return it == Cells_.end() ? nullptr : &it->second;
    }

private:
    void Initialize(const TileMap& map);
    CellTable Cells_;
};

// One resolved move.
struct Response {
    Ref<MoveableCell> cell;
    Vec2i result;
};

}  // namespace zubo::Grid
