// Caps the frame rate at 60 and draws a frames-per-second label.
#pragma once

#include <string>

#include "platform/gui.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace zubo {

template <>
struct FieldCodec<GuiStyle> {
    // {"fontSize": n, "color": [r,g,b(,a)] or "#rrggbb"}
    static std::string read(const Value& v, GuiStyle& out);
    static Value write(const GuiStyle& s);
};

class FrameHandler : public Component {
public:
    Vec3 offset;       // label's left and top, screen pixels
    Vec3 size{100, 30};  // label's width and height
    GuiStyle style;

    void awake() override;
    void onGui(Gui& gui) override;

    // "fps: " and 1 over the frame time, truncated.
    static std::string label(float frameSeconds);
};

}  // namespace zubo
