/*
 * Adds up the saved stars of three chapters, writes each total in both languages and lifts the
 * shade of a chapter that has been earned or bought. All of it happens in one pass from start(),
 * which reads the store but never writes it. The result is also kept in static flags, so that code
 * outside this component can ask openInThisRun() after the pass; before it, or after
 * forgetOpenChapters(), the answer is no.
 */
#include "menus/chapter_star_script.h"

#include "core/saved_keys.h"
#include "menus/menu_content.h"
#include "platform/engine.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

// Index 0 stands for chapter 2 and index 1 for chapter 3. Each thread has its own copy, so the
// question must come from the thread that ran the check.
thread_local bool ChapterStarScript::openSeen_[2] = {false, false};

bool ChapterStarScript::openInThisRun(int chapter) {
    // The range test comes first and guards the index; any other chapter number answers false.
    return (chapter == 2 || chapter == 3) && openSeen_[chapter - 2];
}

void ChapterStarScript::forgetOpenChapters() { openSeen_[0] = openSeen_[1] = false; }

int32_t ChapterStarScript::starTotal(const SavedData& store, int first, int last) {
    int32_t total = 0;
    // A level with no saved stars adds 0, and a range whose first exceeds its last totals 0.
    for (int n = first; n <= last; ++n) total += store.getInt(keys::levelStars(n), 0);
    return total;
}

void ChapterStarScript::start() { StarOfChaptersCheck(); }

void ChapterStarScript::StarOfChaptersCheck() {
    const SavedData& store = engine().services().store();
    // Each chapter counts the 20 levels before its last scene, so every
    // total is out of 20 levels of 3 stars.
    const int32_t chapter1 = starTotal(store, 1, 20);
    // Indices 21 and 42 fall between the ranges and enter no total.
    const int32_t chapter2 = starTotal(store, 22, 41);
    const int32_t chapter3 = starTotal(store, 43, 62);
    auto show = [&](int32_t total, const Ref<TextLabel>& fa, const char* faName, const Ref<TextLabel>& en,
                    const char* enName) {
        const std::string text = std::to_string(total) + "/60";
        menus::setTexts(*this, fa, faName, localDigits(text, Language::Persian), en, enName, text);
    };
    show(chapter1, chapter1starFa, "chapter1starFa", chapter1starEn, "chapter1starEn");
    show(chapter2, chapter2starFa, "chapter2starFa", chapter2starEn, "chapter2starEn");
    show(chapter3, chapter3starFa, "chapter3starFa", chapter3starEn, "chapter3starEn");
    // Either condition is enough, and a need of 0 is met with no stars at all. Nothing here closes
    // a chapter: when both fail, the shade and is2Open keep the state they had.
    if (chapter1 >= chapter2Need || store.getInt(keys::kChapter2Bought, 0) == 1) {
        menus::setShown(*this, chapter2Shade, "chapter2Shade", false);
        is2Open = true;
    }
    if (chapter2 >= chapter3Need || store.getInt(keys::kChapter3Bought, 0) == 1) {
        menus::setShown(*this, chapter3Shade, "chapter3Shade", false);
        is3Open = true;
    }
    // Written on every pass, so a later check that finds a chapter closed replaces an earlier yes.
    openSeen_[0] = is2Open;
    openSeen_[1] = is3Open;
}

}  // namespace zubo

using zubo::ChapterStarScript;

ZUBO_COMPONENT(ChapterStarScript,
               reg.field("chapter1starFa", &ChapterStarScript::chapter1starFa);
               reg.field("chapter1starEn", &ChapterStarScript::chapter1starEn);
               reg.field("chapter2starFa", &ChapterStarScript::chapter2starFa);
               reg.field("chapter2starEn", &ChapterStarScript::chapter2starEn);
               reg.field("chapter3starFa", &ChapterStarScript::chapter3starFa);
               reg.field("chapter3starEn", &ChapterStarScript::chapter3starEn);
               reg.field("chapter2Shade", &ChapterStarScript::chapter2Shade);
               reg.field("chapter3Shade", &ChapterStarScript::chapter3Shade);
               reg.field("chapter2Need", &ChapterStarScript::chapter2Need).range(0, 1000000);
               reg.field("chapter3Need", &ChapterStarScript::chapter3Need).range(0, 1000000);
               reg.field("is2Open", &ChapterStarScript::is2Open);
               reg.field("is3Open", &ChapterStarScript::is3Open))
