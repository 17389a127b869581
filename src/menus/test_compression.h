// Placed in scenes to try out asset compression; it has no behaviour.
#pragma once

#include "platform/object.h"

namespace zubo {

class TestCompression : public Component {
public:
    void start() override {}
    void update() override {}
};

}  // namespace zubo
