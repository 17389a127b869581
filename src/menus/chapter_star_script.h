// The chapter panel's star totals out of 60, and whether chapters 2 and 3
// are open (enough stars in the chapter before, or bought).
#pragma once

#include <cstdint>

#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class SavedData;

class ChapterStarScript : public Component {
public:
    Ref<TextLabel> chapter1starFa, chapter1starEn;
    Ref<TextLabel> chapter2starFa, chapter2starEn;
    Ref<TextLabel> chapter3starFa, chapter3starEn;
    Ref<SceneObject> chapter2Shade, chapter3Shade;
    int32_t chapter2Need = 0;  // chapter 1 stars that open chapter 2
    int32_t chapter3Need = 0;  // chapter 2 stars that open chapter 3
    bool is2Open = false;
    bool is3Open = false;

    void start() override;

    // Stars summed over build indices first..last.
    static int32_t starTotal(const SavedData& store, int first, int last);

    // Whether the main menu last found chapter 2 or 3 open in this run. The
    // stars a chapter needs are the main menu's content, so a level's "next"
    // on a chapter's last scene asks here instead of guessing.
    static bool openInThisRun(int chapter);
    // After the saved data was erased nothing is known to be open.
    static void forgetOpenChapters();

private:
    void StarOfChaptersCheck();

    static thread_local bool openSeen_[2];  // chapters 2 and 3
};

}  // namespace zubo
