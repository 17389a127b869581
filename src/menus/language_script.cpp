/*
 * Deactivates the tagged objects of the language that is not chosen. start(), SetLanguage() and
 * SetLanguageStatic() all end in apply(), which never activates anything, so a hidden copy stays
 * hidden until other code shows it.
 */
#include "menus/language_script.h"

#include "core/saved_keys.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

void LanguageScript::apply(Engine& engine) {
    // Both lists are taken before anything is hidden.
    const std::vector<SceneObject*> persian = engine.findAllWithTag("persian");
    const std::vector<SceneObject*> english = engine.findAllWithTag("english");
    // Anything but "persian", a missing setting included, counts as English.
    const bool isFa = isPersian(engine.services().store().getString(keys::kLanguage, ""));
    for (SceneObject* o : isFa ? english : persian) o->setActive(false);
}

void LanguageScript::start() { SetLanguage(); }

void LanguageScript::SetLanguage() { apply(engine()); }

void LanguageScript::SetLanguageStatic() {
    if (Engine::hasCurrent()) apply(Engine::current());
}

}  // namespace zubo

using zubo::LanguageScript;

ZUBO_COMPONENT(LanguageScript, reg.op("SetLanguage", &LanguageScript::SetLanguage))
