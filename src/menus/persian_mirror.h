// A piece both languages share, in a row that reads from the right in
// Persian (a tick box the game shows and hides by one name, the hearts bar's
// "+" button): in the Persian interface it stands mirrored across its row.
#pragma once

#include "platform/object.h"

namespace zubo {

class PersianMirror : public Component {
public:
    // The row's middle on the object's x axis, in its parent's units: 0 for a
    // piece of a centred button, 540 for one of the whole design width.
    float middle = 0;

    // The language only changes by loading the scene again: placed once, at creation.
    void awake() override;
};

}  // namespace zubo
