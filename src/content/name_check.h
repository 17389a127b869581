// The names a scene gives for things defined elsewhere in the content folder:
// a sound clip of sounds.json, a drawing of art/, a look (a folder of art/),
// an intro's look. Each must exist (or, for a drawing a look redraws, lie
// inside art/), so a misspelling is a fault at its field, not silence or a
// blank sprite at play time.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/scene_def.h"
#include "content/sound_recipe.h"

namespace zubo::content {

class NameCheck {
public:
    NameCheck(std::string root, const std::map<std::string, SoundRecipe>& sounds);

    // Every unknown name of `scene`, added to `out`.
    void check(const SceneDef& scene, std::vector<Problem>& out);

private:
    void object(const ObjectDef& o, const std::vector<std::string>& looks, std::vector<Problem>& out);
    void sound(const std::string& clip, const Origin& where, std::vector<Problem>& out) const;
    void soundsCalled(const Value& v, const Origin& where, std::vector<Problem>& out) const;
    void drawing(const std::string& name, const std::vector<std::string>& looks, const Origin& where,
                 std::vector<Problem>& out);
    // Why `name` of art/ is refused or missing; empty when it is a file (or,
    // with `folder`, a folder) inside art/. Cached: scenes share their art.
    const std::string& artFault(const std::string& name, bool folder);

    std::string root_;
    const std::map<std::string, SoundRecipe>& sounds_;
    std::map<std::string, std::string> faults_;  // "file|name" or "folder|name" -> why
};

}  // namespace zubo::content
