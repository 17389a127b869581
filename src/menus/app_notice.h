// A one-line note from the installed app's status: "update" shows its texts
// while a newer version waits for the next start, "storage" while the device
// may clear the saved data. Without the app's status (the desktop) it stays
// empty.
#pragma once

#include <string>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class AppNotice : public Component {
public:
    std::string about;  // "update" or "storage"
    std::string textEn, textFa;
    Ref<TextLabel> noteEn, noteFa;

    void start() override;
    void update() override;

private:
    bool known_ = false;  // `about` names a fact the note can show
    bool shown_ = false;
    void show(bool shown);
};

}  // namespace zubo
