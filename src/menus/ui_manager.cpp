/*
 * Moves the player between levels, level menus and the main menu, and shows a chapter's intro
 * video before its first level. Starting or restarting a level costs a heart, taken only once the
 * target is known to be in the scene list; going on to the next level costs none here. An intro
 * runs from startIntro to endIntro, which both the video's end and the skip button reach. Chapters
 * are indexed from 0 in the arrays, while the saved keys and nextChapterOpen count from 1.
 */
#include "menus/ui_manager.h"

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "menus/chapter_star_script.h"
#include "menus/menu_content.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {

// Valid build indices run from 0 to the list's size minus one. Callers ask before taking a heart,
// so a missing scene costs nothing.
bool listed(const Engine& e, int buildIndex) { return buildIndex >= 0 && buildIndex < int(e.sceneList().size()); }

}  // namespace

void UImanager::start() {
    engine().time().targetFrameRate = 60;
    const Ref<VideoPlayer>* players[3] = {&vp1, &vp2, &vp3};
    // The callback holds a reference it can test instead of a bare this, because a video may end
    // when this component is already gone.
    Ref<UImanager> self(this);
    for (int chapter = 0; chapter < 3; ++chapter) {
        const Ref<VideoPlayer>& vp = *players[chapter];
        if (!vp) continue;
        Ref<VideoPlayer> player = vp;
        vp->loopPointReached.add([self, player, chapter] {
            if (!self) return;
            if (chapter == 0) self->OnChapter1VideoFinished(player);
            if (chapter == 1) self->OnChapter2VideoFinished(player);
            if (chapter == 2) self->OnChapter3VideoFinished(player);
        });
    }
}

// Chapters found open are also remembered for the run, outside the saved data. Without the second
// call nextChapterOpen could still report a chapter as open after the reset.
void UImanager::ResetDataButton() {
    engine().services().store().deleteAll();
    ChapterStarScript::forgetOpenChapters();
}

void UImanager::NextLevelButton() {
    const int current = engine().activeSceneIndex();
    for (int chapter = 0; chapter < 3; ++chapter) {
        // The two calls below count differently: after chapter index 0, nextChapterOpen(2) asks
        // about the second chapter and levelMenu(1) opens its menu.
        if (current != kChapterLast[chapter]) continue;
        // After a chapter's last scene comes the next chapter's level menu
        // when that chapter is open (bought, or found open by the main menu);
        // otherwise the main menu, whose chapter panel applies the lock: the
        // level menu itself lets its first level start unchecked. After the
        // last chapter, the main menu.
        if (chapter < 2 && nextChapterOpen(chapter + 2))
            levelMenu(chapter + 1);
        else
            engine().loadScene(0);
        return;
    }
    if (current < kChapterFirst[0] || current > kChapterLast[2]) {
        engine().services().log().error("NextLevelButton: the active scene (build index " + std::to_string(current) +
                                        ") is not a level");
        return;
    }
    // One step up is enough, because the last scene of each chapter has already returned above.
    engine().loadScene(current + 1);
}

// Pass 2 or 3 only: whatever is not 2 is looked up as chapter 3 in the saved data. Either a saved
// purchase or an opening remembered in this run is enough.
bool UImanager::nextChapterOpen(int chapter) const {
    const char* bought = chapter == 2 ? keys::kChapter2Bought : keys::kChapter3Bought;
    return engine().services().store().getInt(bought, 0) == 1 || ChapterStarScript::openInThisRun(chapter);
}

void UImanager::MainMenu() { engine().loadScene(0); }

void UImanager::QuitGame() {
    if (auto* app = engine().services().get<AppControl>())
        app->quit();
    else
        engine().services().log().error("No application control on this device: cannot quit");
}

// chapter is an index from 0. Time returns to normal speed first, so that a slowed or stopped
// clock does not carry over into the menu.
void UImanager::levelMenu(int chapter) {
    engine().setTimeScale(1);
    engine().loadScene(kLevelMenus[chapter]);
}

void UImanager::Chapter1LevelsMenu() { levelMenu(0); }
void UImanager::Chapter2LevelsMenu() { levelMenu(1); }
void UImanager::Chapter3LevelsMenu() { levelMenu(2); }

// Loads the active scene again for one heart, and does nothing when no heart is left or the
// controller is unavailable.
void UImanager::ResetButton() {
    GlobalControl* g = menus::globalControl(*this);
    if (!g || g->life < 1) return;
    const int current = engine().activeSceneIndex();
    if (!listed(engine(), current)) {
        engine().services().log().error("ResetButton: the active scene is not in the scene list");
        return;
    }
    g->LoseHeart();
    engine().loadScene(current);
}

// Plays the chapter's video, or goes straight to endIntro when it has been seen before. The heart
// is only checked here; endIntro takes it. For chapter 0 the saved entry is chapterIntroSeen(1).
void UImanager::startIntro(int chapter, const Ref<VideoPlayer>& vp, const char* field) {
    GlobalControl* g = menus::globalControl(*this);
    if (!g || g->life < 1) return;
    // Cleared for each new attempt: left true, it would make endIntro return at once and the level
    // would not load.
    introSpent_ = false;
    if (engine().services().store().getInt(keys::chapterIntroSeen(chapter + 1), 0) == 1) {
        endIntro(chapter, nullptr);
        return;
    }
    menus::setShown(*this, panel, "panel", true);
    if (vp)
        vp->Play();
    else
        menus::reportMissing(*this, field);
}

void UImanager::LoadScene1() { startIntro(0, vp1, "vp1"); }
void UImanager::LoadScene22() { startIntro(1, vp2, "vp2"); }
void UImanager::LoadScene43() { startIntro(2, vp3, "vp3"); }

void UImanager::endIntro(int chapter, VideoPlayer* ended) {
    // The end of the video and the skip button both come here; only the
    // first of them spends the heart and starts the level.
    if (introSpent_) return;
    // Null when the skip button or an already seen intro leads here.
    if (ended) ended->Stop();
    GlobalControl* g = menus::globalControl(*this);
    // Checked again because the hearts may have changed while the video ran.
    if (!g || g->life < 1) {
        // No heart to start with: back to the level menu as it was.
        const Ref<VideoPlayer>* players[3] = {&vp1, &vp2, &vp3};
        // Stops the chapter's own player, which also covers a skip, where ended is null.
        if (*players[chapter]) (*players[chapter])->Stop();
        if (panel) panel->setActive(false);
        return;
    }
    const int first = kChapterFirst[chapter];
    if (!listed(engine(), first)) {
        engine().loadScene(first);  // reports the missing scene
        return;
    }
    // Set before the scene load, so that a second call arriving in the meantime returns at the top
    // and takes no second heart.
    introSpent_ = true;
    engine().services().store().setInt(keys::chapterIntroSeen(chapter + 1), 1);
    g->LoseHeart();
    engine().loadScene(first);
}

// Called without a player, the operation falls back on the chapter's own; the next two do the
// same.
void UImanager::OnChapter1VideoFinished(Ref<VideoPlayer> vp) { endIntro(0, vp ? vp.get() : vp1.get()); }
void UImanager::OnChapter2VideoFinished(Ref<VideoPlayer> vp) { endIntro(1, vp ? vp.get() : vp2.get()); }
void UImanager::OnChapter3VideoFinished(Ref<VideoPlayer> vp) { endIntro(2, vp ? vp.get() : vp3.get()); }
void UImanager::OnChapter1VideoSkipped() { endIntro(0, nullptr); }
void UImanager::OnChapter2VideoSkipped() { endIntro(1, nullptr); }
void UImanager::OnChapter3VideoSkipped() { endIntro(2, nullptr); }

// Starts level t only when its saved entry is exactly 1. A level without an entry reads as 0 and
// stays locked, in line with the look LvlLockHandler gives its button.
void UImanager::LoadScene(int32_t t) {
    if (engine().services().store().getInt(keys::levelOpen(t), 0) != 1) return;
    GlobalControl* g = menus::globalControl(*this);
    if (!g || g->life < 1) return;
    if (!listed(engine(), t)) {
        engine().loadScene(t);  // reports the missing scene; no heart is spent
        return;
    }
    g->LoseHeart();
    engine().loadScene(t);
}

}  // namespace zubo

using zubo::UImanager;

// introSpent_ is not registered, since startIntro resets it for each attempt.
ZUBO_COMPONENT(UImanager,
               reg.field("vp1", &UImanager::vp1);
               reg.field("vp2", &UImanager::vp2);
               reg.field("vp3", &UImanager::vp3);
               reg.field("panel", &UImanager::panel);
               reg.op("ResetDataButton", &UImanager::ResetDataButton);
               reg.op("NextLevelButton", &UImanager::NextLevelButton);
               reg.op("MainMenu", &UImanager::MainMenu);
               reg.op("QuitGame", &UImanager::QuitGame);
               reg.op("Chapter1LevelsMenu", &UImanager::Chapter1LevelsMenu);
               reg.op("Chapter2LevelsMenu", &UImanager::Chapter2LevelsMenu);
               reg.op("Chapter3LevelsMenu", &UImanager::Chapter3LevelsMenu);
               reg.op("ResetButton", &UImanager::ResetButton);
               reg.op("LoadScene1", &UImanager::LoadScene1);
               reg.op("LoadScene22", &UImanager::LoadScene22);
               reg.op("LoadScene43", &UImanager::LoadScene43);
               reg.op("OnChapter1VideoFinished", &UImanager::OnChapter1VideoFinished);
               reg.op("OnChapter2VideoFinished", &UImanager::OnChapter2VideoFinished);
               reg.op("OnChapter3VideoFinished", &UImanager::OnChapter3VideoFinished);
               reg.op("OnChapter1VideoSkipped", &UImanager::OnChapter1VideoSkipped);
               reg.op("OnChapter2VideoSkipped", &UImanager::OnChapter2VideoSkipped);
               reg.op("OnChapter3VideoSkipped", &UImanager::OnChapter3VideoSkipped);
               reg.op("LoadScene", &UImanager::LoadScene))
