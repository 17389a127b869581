/*
 * Gathers the players' move requests and resolves them together on one map of filled cells. Once
 * the requests match the living players, `resolve` takes the players front first, finds how far
 * each can slide, moves its filled mark and only then hands out the destinations. `update` does
 * the same when a player's death completes the group. The map and the current manager are static,
 * one per thread, so doors can reach them without a reference, but `awake` must have run first.
 */
#include "movement/grid_manager.h"

#include <algorithm>

#include "movement/moveable_cell.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/tilemap.h"

namespace zubo::Grid {

thread_local std::optional<GridMap> GridManager::_map;
thread_local Ref<GridManager> GridManager::current_;

void GridManager::awake() {
    // Built at creation, so every start callback of the level finds it.
    if (const TileMap* tiles = get<TileMap>()) {
        _map.emplace(*tiles);
    } else {
        engine().services().log().error("GridManager on \"" + object().name() + "\": no TileMap on its object");
        _map.emplace(TileMap{});
    }
    current_ = this;
}

void GridManager::onDestroy() {
    // Another manager may have taken over by now, and its map must outlive this one.
    if (current_.get() == this) {
        current_ = nullptr;
        _map.reset();
    }
}

void GridManager::Fill(Vec2i position) {
    if (!_map) return;
    if (GridCell* c = _map->cellAt(position)) c->IsFilled = true;
}

void GridManager::Unfill(Vec2i pos) {
    if (!_map) return;
    if (GridCell* c = _map->cellAt(pos)) c->IsFilled = false;
}

bool GridManager::IsFilled(Vec2i pos) {
    if (!_map) return false;
    const GridCell* c = _map->cellAt(pos);
    return c && c->IsFilled;
}

bool GridManager::IsCharacterOn(Vec2i pos) {
    GridManager* m = current_.get();
    if (!m) return false;
    for (auto& c : m->cells)
        if (c && !c->object().destroyRequested() && c->occupiedCell() == pos) return true;
    return false;
}

void GridManager::dropDestroyed() {
    // Gone from the moment its destroy is asked; its cell is freed then too.
    for (auto& c : cells)
        if (c && c->object().destroyRequested()) c->releaseCell();
    // Both lists are cut by the same test. A destroyed player left in just one of them would upset
    // the size comparison that starts the group move.
    auto gone = [](const Ref<MoveableCell>& c) { return !c || c->object().destroyRequested(); };
    cells.erase(std::remove_if(cells.begin(), cells.end(), gone), cells.end());
    _requesters.erase(std::remove_if(_requesters.begin(), _requesters.end(), gone), _requesters.end());
}

// Right only just after `dropDestroyed`, as it counts whatever is left in `cells`.
size_t GridManager::living() const { return cells.size(); }

void GridManager::TryGetDestination(MoveableCell* cell, MoveDirection direction) {
    dropDestroyed();
    if (!cell) return;
    // Asking twice counts once; otherwise one of two players could complete the group alone.
    if (std::find(_requesters.begin(), _requesters.end(), cell) == _requesters.end()) _requesters.push_back(cell);
    // The latest request sets the way for the whole group, also when `update` resolves it later.
    lastDirection_ = direction;
    if (_requesters.size() != living()) return;  // wait for the others
    resolve(direction);
}

void GridManager::update() {
    // A player that died while the others waited completes the group.
    dropDestroyed();
    // Without the check for empty, a level with no players left would match 0 with 0 and resolve
    // every frame.
    if (!_requesters.empty() && _requesters.size() == living()) resolve(lastDirection_);
}

void GridManager::resolve(MoveDirection direction) {
    if (onSwipe) onSwipe(direction);
    std::vector<Response> responses;
    // Going right with players at x = 0 and x = 2 and free cells up to x = 5, the one at 2 goes
    // first and takes 5. The other then passes the freed cell 2 and stops at 4.
    for (MoveableCell* p : SortBy(_requesters, direction)) {
        const Vec2i s = p->GetPosition();
        const Vec2i n = GetNextPosition(s, direction);
        // A player with another on the very next cell gets no callback and keeps its cell filled.
        if (IsAnyoneThere(n)) continue;
        const Vec2i d = GetDestination(s, direction);
        responses.push_back({p, d});
        // Filled before the next player is resolved, so the ones behind stack up.
        Unfill(s);
        // Comes after the unfill because `d` equals `s` for a blocked player, whose cell must end
        // up filled.
        Fill(d);
    }
    // Cleared before the callbacks, so a request made from inside one counts towards the next
    // move.
    _requesters.clear();
    for (auto& r : responses)
        if (r.cell) r.cell->MoveCallBack(r.result);
}

bool GridManager::IsAnyoneThere(Vec2i pos) const {
    for (auto& c : cells)
        if (c && !c->object().destroyRequested() && c->GetPosition() == pos) return true;
    return false;
}

std::vector<MoveableCell*> GridManager::SortBy(const std::vector<Ref<MoveableCell>>& list,
                                               MoveDirection direction) const {
    std::vector<MoveableCell*> out;
    for (auto& c : list)
        if (c) out.push_back(c.get());
    auto by = [&](bool useX, bool descending) {
        // Stable, so players level with each other keep the order they asked in.
        std::stable_sort(out.begin(), out.end(), [&](MoveableCell* a, MoveableCell* b) {
            Vec3 pa = a->transform().position(), pb = b->transform().position();
            float ka = useX ? pa.x : pa.y, kb = useX ? pb.x : pb.y;
            return descending ? ka > kb : ka < kb;
        });
    };
    switch (direction) {
        case MoveDirection::Right: by(true, true); break;
        case MoveDirection::Left: by(true, false); break;
        case MoveDirection::Up: by(false, true); break;
        case MoveDirection::Down: by(false, false); break;
        case MoveDirection::None: break;
    }
    return out;
}

Vec2i GridManager::GetDestination(Vec2i start, MoveDirection direction) const {
    // `None` has to leave here: its next cell is the cell itself, and if that were not filled the
    // loop would never end.
    if (!_map || direction == MoveDirection::None) return start;
    Vec2i c = start;
    for (;;) {
        const GridCell* next = _map->cellAt(GetNextPosition(c, direction));
        // Only cells ahead are tested, so the player's own filled cell does not hold it. A cell
        // missing from the map stops the slide just as a filled one does.
        if (!next || next->IsFilled) return c;
        c = next->Position();
    }
}

Vec2i GridManager::GetNextPosition(Vec2i currentPos, MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Right: return {currentPos.x + 1, currentPos.y};
        case MoveDirection::Left: return {currentPos.x - 1, currentPos.y};
        case MoveDirection::Up: return {currentPos.x, currentPos.y + 1};
        case MoveDirection::Down: return {currentPos.x, currentPos.y - 1};
        case MoveDirection::None: break;
    }
    return currentPos;
}

}  // namespace zubo::Grid

using zubo::Grid::GridManager;

ZUBO_COMPONENT_AS(GridManager, GridManager, "GridManager", reg.field("cells", &GridManager::cells))
