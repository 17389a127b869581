// A scene as read from content, before anything is built: objects with their
// components and field values, prefabs already expanded, each value keeping
// where it was written so a fault can name its file and JSON path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/content_error.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace zubo::content {

struct FieldDef {
    std::string name;
    Value value;  // references still as "@..." texts
    Origin where;
};

struct ComponentDef {
    std::string type;
    std::vector<FieldDef> fields;
    Origin where;
    FieldDef* field(const std::string& n) {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

struct ObjectDef {
    std::string name = "Object";
    std::string tag = "Untagged";
    std::string role;  // for the level tools only; the engine never sees it
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
    Origin where;
    ObjectDef* parent = nullptr;  // set by link()

    ComponentDef* component(const std::string& type) {
        for (auto& c : components)
            if (c.type == type) return &c;
        return nullptr;
    }
    ObjectDef* child(const std::string& n) {
        for (auto& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
};

struct SceneDef {
    std::string file;
    std::vector<ObjectDef> objects;
    // Sets every parent pointer; call after the tree stops changing shape.
    void link();
};

}  // namespace zubo::content
