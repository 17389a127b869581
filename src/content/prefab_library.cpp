/*
 * Keeps named prefabs as raw JSON and turns object nodes into ObjectDef trees. readObject and
 * readObjects are the ways in; read builds the base, either empty or from the prefab the node
 * names, and apply lays the node's own keys over it, going back to read for children it adds. The
 * Walk passed along holds the chain of prefabs being opened and the object count. Since a prefab
 * is opened only when used, prefabs may be added in any order, but they must be there before the
 * first read that needs them.
 */
#include "content/prefab_library.h"

#include <algorithm>
#include <cmath>

#include "content/content_limits.h"

namespace zubo::content {

// The total grows over calls, so one counter can cover several reads. Exactly kSceneObjects pass;
// the next one fails, reported at the place that added it.
void ObjectCount::add(size_t objects, const Origin& where) {
    made_ += objects;
    if (made_ > limits::kSceneObjects)
        fail(where, "expected a scene of at most " + std::to_string(limits::kSceneObjects) +
                        " objects (children, prefabs' objects and the level frame included)");
}

// Counts the object itself and everything below it: an object with two children, one of which has
// a child, gives 4.
size_t treeSize(const ObjectDef& o) {
    size_t n = 1;
    for (auto& c : o.children) n += treeSize(c);
    return n;
}

// Sets the parent pointers from the top down; top-level objects get null. They point into the
// vectors of objects and children, so adding objects or copying the scene afterwards calls for
// another run.
void SceneDef::link() {
    struct Walk {
        static void run(ObjectDef& o, ObjectDef* parent) {
            o.parent = parent;
            for (auto& c : o.children) run(c, &o);
        }
    };
    for (auto& o : objects) Walk::run(o, nullptr);
}

void PrefabLibrary::addFile(const Json& doc, const std::string& file) {
    Origin root{file, ""};
    expectKeys(doc, root, {"prefabs"}, "a prefab file {\"prefabs\": {...}}");
    auto it = doc.find("prefabs");
    if (it == doc.end() || !it->is_object()) fail(root.at("prefabs"), "expected an object of named prefabs");
    for (auto p = it->begin(); p != it->end(); ++p) add(p.key(), p.value(), root.at("prefabs").at(p.key()));
}

// Names are shared by all added files, and a second definition is a fault instead of a
// replacement. Beyond being an object, the body is not checked here; faults inside it come up when
// it is used.
void PrefabLibrary::add(const std::string& name, Json object, Origin where) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end())
        fail(where, "prefab \"" + name + "\" is already defined in " + it->second.where.text());
    if (!object.is_object()) fail(where, "expected an object (the prefab), found " + kindOf(object));
    prefabs_.emplace(name, Entry{std::move(object), std::move(where)});
}

// The prefab's own role wins, else that of the prefab it is built on: if "a" has no role and uses
// "b" with the role "wall", the answer for "a" is "wall". An unknown name gives an empty text, not
// a fault.
std::string PrefabLibrary::roleOf(const std::string& name) const {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return {};
    auto r = it->second.node.find("role");
    if (r != it->second.node.end() && r->is_string()) return r->get<std::string>();
    auto p = it->second.node.find("prefab");
    if (p != it->second.node.end() && p->is_string() && p->get<std::string>() != name) return roleOf(p->get<std::string>());
    return {};
}

std::vector<std::string> PrefabLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : prefabs_) out.push_back(n);
    return out;
}

namespace {

// The top object has depth 0, so depths 0 to 63 pass and 64 fails. This keeps the recursion of
// read and apply bounded.
void checkDepth(int depth, const Origin& where) {
    if (depth >= limits::kObjectDepth)
        fail(where, "expected objects nested at most " + std::to_string(limits::kObjectDepth) +
                        " deep (children of children, through prefab uses too)");
}

// A position, rotation or scale, at most 1e6 in size: further out the physics
// and the drawing lose all precision. `where` gives the place only for a
// fault: most values are fine, and the path texts cost more than reading them.
template <class Where>
float number(const Json& given, const Where& where, const Json* vars) {
    Json tmp;
    // The result may refer to tmp, so tmp has to live as long as j is used.
    const Json& j = withValues(given, vars, tmp);
    if (!j.is_number()) fail(where(), "expected a number, found " + kindOf(j));
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(std::fabs(d) <= limits::kPlacement)) fail(where(), "expected a number from -1000000 to 1000000");
    return float(d);
}

// With two numbers z keeps the value of a fresh Vec3. The places are passed as functions, so their
// texts are put together only on a fault.
template <class Where>
Vec3 vector3(const Json& j, const Where& where, const Json* vars) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        fail(where(), "expected a list of 2 or 3 numbers [x, y(, z)], found " + kindOf(j));
    Vec3 v;
    v.x = number(j[0], [&] { return where().at(size_t(0)); }, vars);
    v.y = number(j[1], [&] { return where().at(size_t(1)); }, vars);
    if (j.size() == 3) v.z = number(j[2], [&] { return where().at(size_t(2)); }, vars);
    return v;
}

}  // namespace

// Without a count from the caller a fresh one is used, so the limit then holds for this object's
// tree alone. The walk refers to the counter and does not copy it, so the caller sees what was
// added.
ObjectDef PrefabLibrary::readObject(const Json& node, const Origin& where, const Json* vars, ObjectCount* count) const {
    ObjectCount own;
    Walk walk{{}, count ? *count : own};
    Json tmp;
    const Json& n = withValues(node, vars, tmp);
    return read(n, where, walk, vars, 0);
}

std::vector<ObjectDef> PrefabLibrary::readObjects(const Json& given, const Origin& where, const Json* vars,
                                                  ObjectCount* count) const {
    ObjectCount own;
    // One counter serves the whole list; left null, each object would start again from zero.
    if (!count) count = &own;
    Json tmp;
    const Json& list = withValues(given, vars, tmp);
    if (!list.is_array()) fail(where, "expected a list of objects, found " + kindOf(list));
    std::vector<ObjectDef> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) out.push_back(readObject(list[i], where.at(i), vars, count));
    return out;
}

ObjectDef PrefabLibrary::read(const Json& node, const Origin& where, Walk& walk, const Json* vars, int depth) const {
    if (!node.is_object()) fail(where, "expected an object, found " + kindOf(node));
    checkDepth(depth, where);
    ObjectDef def;
    auto pf = node.find("prefab");
    if (pf != node.end()) {
        Json tmp;
        const Json* pv = vars;
        const Json* p = &withValues(*pf, pv, tmp);
        if (!p->is_string()) fail(where.at("prefab"), "expected a prefab name (a text), found " + kindOf(*p));
        const std::string name = p->get<std::string>();
        auto it = prefabs_.find(name);
        if (it == prefabs_.end()) {
            std::string known;
            for (auto& [n, e] : prefabs_) known += (known.empty() ? "" : ", ") + n;
            fail(where.at("prefab"), "unknown prefab \"" + name + "\" (known: " + known + ")");
        }
        // The chain holds the prefabs being opened right now: if a uses b and b uses a, the second
        // a finds the chain [a, b] and fails. The name is taken off after its body is read, so two
        // siblings may use the same prefab.
        if (std::find(walk.prefabs.begin(), walk.prefabs.end(), name) != walk.prefabs.end())
            fail(where.at("prefab"), "prefab \"" + name + "\" uses itself");
        walk.prefabs.push_back(name);
        // The body is read without the level's values, which reach just the keys of the use. Its
        // faults are placed in the prefab's own file. The depth stays the same because the prefab
        // and its use are one object.
        def = read(it->second.node, it->second.where, walk, nullptr, depth);
        walk.prefabs.pop_back();
        // A prefab without a name of its own names its copies.
        if (!it->second.node.contains("name")) def.name = name;
    } else {
        walk.count.add(1, where);  // a use is the prefab's object, counted there
    }
    // Replaces the place set while reading the prefab, so the object points to its use.
    def.where = where;
    // Comes after the prefab is read, so that the node's own keys win.
    apply(def, node, where, walk, vars, depth);
    return def;
}

// Changes what the node names and leaves the rest of def alone. "prefab" is an accepted key with
// no branch here, as read has dealt with it.
void PrefabLibrary::apply(ObjectDef& def, const Json& node, const Origin& where, Walk& walk, const Json* nodeVars,
                          int depth) const {
    expectKeys(node, where,
               {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab", "role"},
               "an object");
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        Json vtmp;
        // Each key starts from its own copy of the pointer, so whatever withValues leaves in it
        // applies to this value alone.
        const Json* vars = nodeVars;
        const Json& v = withValues(it.value(), vars, vtmp);
        auto at = [&] { return where.at(key); };
        if (key == "name" || key == "tag" || key == "role") {
            if (!v.is_string()) fail(at(), "expected a text, found " + kindOf(v));
            (key == "name" ? def.name : key == "tag" ? def.tag : def.role) = v.get<std::string>();
        } else if (key == "layer") {
            if (!wholeNumber(v, 0, 31, def.layer)) fail(at(), "expected a physics layer, a whole number from 0 to 31");
        } else if (key == "active") {
            if (!v.is_boolean()) fail(at(), "expected true or false, found " + kindOf(v));
            def.active = v.get<bool>();
        } else if (key == "position") {
            // Replaces the whole position: a use that gives [1, 2] does not keep the prefab's z.
            def.position = vector3(v, at, vars);
        } else if (key == "rotation") {
            def.rotation = number(v, at, vars);
        } else if (key == "scale") {
            // A single number scales both axes: 2 gives {2, 2}. In a list, a third number is
            // checked like the others and then dropped.
            if (v.is_number()) {
                float both = number(v, at, nullptr);
                def.scale = {both, both};
            } else {
                Vec3 s = vector3(v, at, vars);
                def.scale = {s.x, s.y};
            }
        } else if (key == "components") {
            if (!v.is_array()) fail(at(), "expected a list of components, found " + kindOf(v));
            for (size_t i = 0; i < v.size(); ++i) {
                Json ctmp;
                const Json* cvars = vars;
                const Json& c = withValues(v[i], cvars, ctmp);
                Origin ca = at().at(i);
                if (!c.is_object()) fail(ca, "expected a component {\"type\": ..., fields}, found " + kindOf(c));
                auto tf = c.find("type");
                Json ttmp;
                const Json* tvars = cvars;
                const Json* t = tf == c.end() ? nullptr : &withValues(*tf, tvars, ttmp);
                if (!t || !t->is_string()) fail(ca, "expected a component with \"type\" (a text)");
                const std::string type = t->get<std::string>();
                // A use of a prefab changes the prefab's component of that type.
                ComponentDef* target = def.component(type);
                if (!target) {
                    def.components.push_back(ComponentDef{type, {}, ca});
                    // The pointer is good until another component is added, so it is not kept past
                    // this entry of the list.
                    target = &def.components.back();
                    target->fields.reserve(c.size() - 1);
                }
                for (auto f = c.begin(); f != c.end(); ++f) {
                    if (f.key() == "type") continue;
                    // A field that is already there is replaced whole, its place included; lists
                    // are not joined. Fields not named here keep the prefab's value.
                    FieldDef field{f.key(), toValue(f.value(), cvars), ca.at(f.key())};
                    if (FieldDef* old = target->field(f.key()))
                        *old = std::move(field);
                    else
                        target->fields.push_back(std::move(field));
                }
            }
        } else if (key == "children") {
            if (!v.is_array()) fail(at(), "expected a list of objects, found " + kindOf(v));
            for (size_t i = 0; i < v.size(); ++i) {
                Json ctmp;
                const Json* cvars = vars;
                const Json& c = withValues(v[i], cvars, ctmp);
                Origin ca = at().at(i);
                // A child named like one the prefab has changes it; others are added.
                ObjectDef* existing = nullptr;
                // A child with "prefab" is always added, even under a name already taken. The name
                // is looked up after its value is filled in, so a name given by a level value can
                // match too.
                if (c.is_object() && !c.contains("prefab")) {
                    auto nf = c.find("name");
                    if (nf != c.end()) {
                        Json ntmp;
                        const Json* nvars = cvars;
                        const Json& n = withValues(*nf, nvars, ntmp);
                        if (n.is_string()) existing = def.child(n.get<std::string>());
                    }
                }
                // A changed child is not counted again, since it was counted when it was first
                // read. A new one is counted inside read.
                if (existing) {
                    checkDepth(depth + 1, ca);
                    existing->where = ca;
                    apply(*existing, c, ca, walk, cvars, depth + 1);
                } else {
                    def.children.push_back(read(c, ca, walk, cvars, depth + 1));
                }
            }
        }
    }
}

}  // namespace zubo::content
