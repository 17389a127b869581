/*
 * A Player's entry first places the halves of the tagged gates, then swaps which world is active.
 * A gate's width follows from its tag alone, not from the world being shown. A missing world is
 * logged and stops the swap, but the gates have been placed by then.
 */
#include "movement/multiverse_script.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

void MultiverseScript::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    Log& log = engine().services().log();
    for (auto& gate : Buttons) {
        if (!gate) continue;
        float d;
        // The offset of each half from the gate's origin: "open" sets them at -0.75 and 0.75,
        // "close" at -0.25 and 0.25. Other tags leave the gate alone.
        if (gate->compareTag("open")) d = 0.75f;
        else if (gate->compareTag("close")) d = 0.25f;
        else continue;
        Transform& t = gate->transform();
        if (t.childCount() < 2) {
            log.error("MultiverseScript on \"" + object().name() + "\": gate \"" + gate->name() +
                      "\" needs two halves");
            continue;
        }
        t.child(0)->setLocalPosition({-d, 0, 0});
        t.child(1)->setLocalPosition({d, 0, 0});
    }
    if (!firstWorld || !secondWorld) {
        log.error("MultiverseScript on \"" + object().name() + "\": " + (!firstWorld ? "firstWorld" : "secondWorld") +
                  " is missing");
        return;
    }
    // If both worlds are active, the first goes off; if neither is, nothing changes.
    if (firstWorld->activeInHierarchy()) {
        firstWorld->setActive(false);
        secondWorld->setActive(true);
    } else if (secondWorld->activeInHierarchy()) {
        firstWorld->setActive(true);
        secondWorld->setActive(false);
    }
}

}  // namespace zubo

using zubo::MultiverseScript;

ZUBO_COMPONENT(MultiverseScript,
               reg.field("firstWorld", &MultiverseScript::firstWorld);
               reg.field("secondWorld", &MultiverseScript::secondWorld);
               reg.field("Buttons", &MultiverseScript::Buttons))
