// The content folder as the game uses it: the scene list, prefabs, animation
// controllers, sound recipes, scenes and compact levels. Scene files are read
// when their scene loads, so start-up reads only the small shared files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content_json.h"
#include "content/level_format.h"
#include "content/prefab_library.h"
#include "content/scene_def.h"
#include "content/sound_recipe.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace zubo::content {

struct SceneListEntry {
    std::string name;
    std::string file;   // content-relative
    bool isLevel = false;  // a compact level (levels/...), else a scene file
    Origin where;       // its file's field in the scene list
};

class ContentLibrary {
public:
    explicit ContentLibrary(std::string root);

    // Reads scenes.json, prefabs/, animations/ and sounds.json. Throws a
    // ContentError on the first fault: the game cannot start without them.
    void load();

    const std::string& root() const { return root_; }
    const std::vector<SceneListEntry>& scenes() const { return list_; }
    const PrefabLibrary& prefabs() const { return prefabs_; }
    const std::map<std::string, SoundRecipe>& sounds() const { return sounds_; }
    int indexOf(const std::string& nameOrIndex) const;  // -1: none

    // What Engine::setSceneList takes: each builder reads, validates and
    // builds its scene, throwing a ContentError on a fault.
    std::vector<SceneEntry> sceneEntries() const;

    // One scene as read (levels expanded with their frame), not yet validated.
    SceneDef readScene(int index) const;
    LevelDoc readLevelAt(int index) const;
    // A level file from anywhere (a designer's draft), expanded with its frame
    // as the level of scene `index`; `text` is the file's contents, `file` its name.
    SceneDef readLevelText(const std::string& text, const std::string& file, int index) const;
    // A read level on its frame, as the scene of build index `index`.
    SceneDef levelScene(const LevelDoc& level, int index) const;
    // A scene file's document as a scene, its prefab uses expanded.
    SceneDef sceneFrom(const Json& doc, const std::string& file) const;

    // Every fault of every scene in the list, read and validated, nothing built.
    std::vector<Problem> check() const;

private:
    const Json& frameFor(const LevelDoc& level, std::string& file) const;
    Json composeFrame(const std::string& file, int depth, const Origin* namedAt) const;
    std::string root_;
    std::vector<SceneListEntry> list_;
    PrefabLibrary prefabs_;
    std::map<std::string, SoundRecipe> sounds_;
    mutable std::map<std::string, Json> frames_;
};

// The controllers of an animation file {"controllers": [...]}, read but not
// yet defined for players to name.
std::vector<std::shared_ptr<AnimationController>> readControllers(const Json& doc, const std::string& file);

// The content folder next to the executable or in the source tree.
std::string defaultContentRoot(const std::string& executablePath);

}  // namespace zubo::content
