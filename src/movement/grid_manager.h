// The grid level's map and group move. Every grid player asks for a move; once
// all the living ones have asked, the moves are resolved in one pass, the
// front-most player first, and each player is handed its destination cell.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "movement/grid_map.h"
#include "movement/vec2i.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo::Grid {

class MoveableCell;

class GridManager : public Component {
public:
    // Content: every grid player of the level. Players destroyed in play drop
    // out of it, and the group move waits only for the living.
    std::vector<Ref<MoveableCell>> cells;
    // Told the way of every group move once it is resolved.
    std::function<void(MoveDirection)> onSwipe;

    // Mark a cell of the running level's map; coordinates off the map are ignored.
    static void Fill(Vec2i position);
    static void Unfill(Vec2i pos);
    // Off the map reads as not filled.
    static bool IsFilled(Vec2i pos);
    // True when a living grid player stands on `pos` or is gliding to it.
    static bool IsCharacterOn(Vec2i pos);
    // The running level's map; null before any manager was created.
    static GridMap* map() { return _map ? &*_map : nullptr; }

    // A player's request for a move.
    void TryGetDestination(MoveableCell* cell, MoveDirection direction);

    void awake() override;
    void update() override;
    void onDestroy() override;

    size_t pendingRequests() const { return _requesters.size(); }

private:
    bool IsAnyoneThere(Vec2i pos) const;
    std::vector<MoveableCell*> SortBy(const std::vector<Ref<MoveableCell>>& list, MoveDirection direction) const;
    Vec2i GetDestination(Vec2i start, MoveDirection direction) const;
    static Vec2i GetNextPosition(Vec2i currentPos, MoveDirection direction);
    void dropDestroyed();
    size_t living() const;
    void resolve(MoveDirection direction);

    static thread_local std::optional<GridMap> _map;
    static thread_local Ref<GridManager> current_;
    std::vector<Ref<MoveableCell>> _requesters;  // a set: each player once, in asking order
    MoveDirection lastDirection_ = MoveDirection::None;
};

}  // namespace zubo::Grid
