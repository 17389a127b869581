// Immediate-mode drawing for onGui(): labels drawn this frame only.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace zubo {

struct GuiStyle {
    float fontSize = 24;
    Color color{1, 1, 1, 1};
};

class Gui {
public:
    struct Label {
        Rect rect;  // screen pixels, y down from the top-left (as immediate-mode GUIs lay out)
        std::string text;
        GuiStyle style;
    };
    void label(Rect rect, const std::string& text, const GuiStyle& style = {}) {
        labels_.push_back({rect, text, style});
    }
    const std::vector<Label>& labels() const { return labels_; }
    void clear() { labels_.clear(); }

private:
    std::vector<Label> labels_;
};

}  // namespace zubo
