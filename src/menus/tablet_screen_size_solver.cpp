/*
 * Enlarges the main camera's orthographic view on screens whose width-to-height ratio rounds to
 * 1.6.
 */
#include "menus/tablet_screen_size_solver.h"

#include <cstdint>

#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/registry.h"

namespace zubo {

bool TabletScreenSizeSolver::isSixteenByTen(int width, int height) {
    if (width <= 0 || height <= 0) return false;  // no screen yet
    // Tenths of width/height in integers: exact, with halves to even.
    const int64_t n = int64_t(width) * 10, d = height;
    // 1280 by 800 gives exactly 16; 1920 by 1080 gives 17 with rest 840, rounded up to 18. The
    // ties 1.55 and 1.65 both end at 16, so both pass.
    int64_t tenths = n / d;
    const int64_t twiceRest = (n % d) * 2;
    if (twiceRest > d || (twiceRest == d && tenths % 2 == 1)) ++tenths;
    return tenths == 16;
}

void TabletScreenSizeSolver::start() {
    const ScreenSize s = engine().screen();
    if (!isSixteenByTen(s.width, s.height)) return;
    if (Camera* cam = Camera::main())
        cam->orthographicSize += 0.55f;
    else
        engine().services().log().error("TabletScreenSizeSolver on \"" + object().name() + "\": no camera in the scene");
}

}  // namespace zubo

using zubo::TabletScreenSizeSolver;

// There are no fields to register; the cast marks reg as used.
ZUBO_COMPONENT(TabletScreenSizeSolver, (void)reg)
