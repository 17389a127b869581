// A notification with no arguments that other components may subscribe to.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zubo {

class Notice {
public:
    // Returns a handle for unsubscribe().
    int subscribe(std::function<void()> listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void unsubscribe(int handle) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == handle) {
                listeners_.erase(it);
                return;
            }
    }
    // A copy, so a listener may unsubscribe while being called.
    void raise() const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& l : copy) l.second();
    }
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastId_ = 0;
};

}  // namespace zubo
