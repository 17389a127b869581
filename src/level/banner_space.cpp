/*
 * Gives the banner's room back at load unless an ad service reports a banner: hides the sprites at
 * and below this object, then lowers the layout by `band`.
 */
#include "level/banner_space.h"

#include <algorithm>

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace zubo {

void BannerSpace::awake() {
    const auto* ads = engine().services().get<Advertising>();
    if (ads && ads->showsBanner()) return;
    // The object stays, hidden: the result pop-up still finds the banner it hides.
    for (Sprite* s : object().getAllInChildren<Sprite>(true)) s->shown = false;
    for (auto& o : onTop)
        if (o) {
            Vec3 p = o->transform().localPosition();
            o->transform().setLocalPosition({p.x, p.y - band, p.z});
        }
    // Clamped at zero: with a band of 80, a fitBottom of 200 becomes 120 and one of 50 becomes 0.
    if (camera) camera->fitBottom = std::max(0.0f, camera->fitBottom - band);
}

}  // namespace zubo

using zubo::BannerSpace;

ZUBO_COMPONENT(BannerSpace, reg.field("band", &BannerSpace::band).range(0, 1920); reg.field("camera", &BannerSpace::camera);
               reg.field("onTop", &BannerSpace::onTop))
