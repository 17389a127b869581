/*
 * Turns one of two facts about the installed app into a note in Persian and English. start()
 * checks which fact `about` names and empties the labels; update() then compares that fact with
 * shown_ and calls show() only on a change, so the labels are not rewritten every frame.
 */
#include "menus/app_notice.h"

#include "menus/menu_content.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

void AppNotice::start() {
    known_ = about == "update" || about == "storage";
    if (!known_)
        engine().services().log().error("AppNotice on \"" + object().name() + "\": about is \"" + about +
                                        "\", expected \"update\" or \"storage\"");
    // Runs for an unknown `about` too: text the scene left in the labels is cleared, and update()
    // never fills them.
    show(false);
}

// Polled: the browser learns both facts at any time after the start.
void AppNotice::update() {
    if (!known_) return;
    const AppStatus* app = engine().services().get<AppStatus>();
    const bool due = app && (about == "update" ? app->updateReady() : app->savedDataMayBeCleared());
    if (due != shown_) show(due);
}

void AppNotice::show(bool shown) {
    shown_ = shown;
    menus::setTexts(*this, noteFa, "noteFa", shown ? textFa : std::string(), noteEn, "noteEn",
                    shown ? textEn : std::string());
}

}  // namespace zubo

using zubo::AppNotice;

ZUBO_COMPONENT(AppNotice,
               reg.field("about", &AppNotice::about);
               reg.field("textEn", &AppNotice::textEn);
               reg.field("textFa", &AppNotice::textFa);
               reg.field("noteEn", &AppNotice::noteEn);
               reg.field("noteFa", &AppNotice::noteFa))
