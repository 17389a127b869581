// Prefabs: named object templates from content/prefabs/*.json, used by scenes
// and levels with per-use overrides.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/content_json.h"
#include "content/scene_def.h"

namespace zubo::content {

// The objects one scene has read so far: neither a file nor prefabs that use
// prefabs may make more than a scene holds (content_limits.h).
class ObjectCount {
public:
    void add(size_t objects, const Origin& where);
    size_t made() const { return made_; }

private:
    size_t made_ = 0;
};

// Objects in `o`'s tree, `o` included.
size_t treeSize(const ObjectDef& o);

class PrefabLibrary {
public:
    // A file {"prefabs": {"Name": {object}, ...}}; a name defined twice is a fault.
    void addFile(const Json& doc, const std::string& file);
    void add(const std::string& name, Json object, Origin where);
    bool has(const std::string& name) const { return prefabs_.count(name) != 0; }
    std::vector<std::string> names() const;
    // What the level tools take the prefab for ("wall", "player", "goal"...).
    std::string roleOf(const std::string& name) const;

    // Reads one object node, expanding "prefab" uses (nested ones too), each
    // object made counted in `count` (the scene's; without one, the node
    // alone is held to a scene's limit). With `vars`, the node's texts (not
    // the prefabs') take those level values as they are read (see
    // substituteText); check them first with checkLevelValues.
    ObjectDef readObject(const Json& node, const Origin& where, const Json* vars = nullptr,
                         ObjectCount* count = nullptr) const;
    // Reads {"objects": [...]} (other keys are the caller's to check).
    std::vector<ObjectDef> readObjects(const Json& list, const Origin& where, const Json* vars = nullptr,
                                       ObjectCount* count = nullptr) const;

private:
    struct Entry {
        Json node;
        Origin where;
    };
    struct Walk {
        std::vector<std::string> prefabs;  // the uses being expanded, to catch a prefab that uses itself
        ObjectCount& count;
    };
    // `node` has its values in already; `vars` are for what is inside it.
    // `depth`: how many objects hold this one.
    ObjectDef read(const Json& node, const Origin& where, Walk& walk, const Json* vars, int depth) const;
    void apply(ObjectDef& def, const Json& node, const Origin& where, Walk& walk, const Json* vars, int depth) const;
    std::map<std::string, Entry> prefabs_;
};

}  // namespace zubo::content
