#include "tools/friend_hold.h"

namespace zubo::tools {

bool friendHeldBack(const State& before, Swipe s, const State& after) {
    static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};  // right, left, up, down
    // Once the inverter is crossed the group moves against the swipe (the
    // swipes come in opposite pairs: right and left, up and down).
    const int way = before.inverse ? int(s) ^ 1 : int(s);
    const auto& m = before.movers;
    for (size_t i = 0; i < m.size(); ++i) {
        if (!(after.movers[i] == m[i])) continue;
        const Cell ahead{m[i].x + dx[way], m[i].y + dy[way]};
        for (size_t o = 0; o < m.size(); ++o)
            if (o != i && m[o] == ahead && !(after.movers[o] == m[o])) return true;
    }
    return false;
}

}  // namespace zubo::tools
