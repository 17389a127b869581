// Shows a little more of the level above and below on 16:10 screens.
#pragma once

#include "platform/object.h"

namespace zubo {

class TabletScreenSizeSolver : public Component {
public:
    void start() override;
    // Whether width/height, to one decimal place with halves to even, is 1.6.
    static bool isSixteenByTen(int width, int height);
};

}  // namespace zubo
