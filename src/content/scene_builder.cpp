/*
 * Turns a read scene into live engine objects in two stages that share one way of resolving
 * references. Validation walks the definitions and collects problems, trying plain values on
 * throwaway components, while building creates objects, then components, then field values, and
 * stops at the first fault. Both link the scene first and make a Resolver, which points into the
 * scene's own vectors. The tree must therefore keep its shape until the call is over.
 */
#include "content/scene_builder.h"

#include <functional>
#include <map>
#include <memory>

namespace zubo::content {

namespace {

// Finds objects by the reference forms of scene_builder.h.
class Resolver {
public:
    // Indexes objects of all depths by name, so "@Name" also finds nested ones. The index holds
    // raw pointers into the objects and children vectors; adding or removing an object while the
    // Resolver is in use would leave them dangling.
    explicit Resolver(SceneDef& scene) : scene_(scene) {
        for (auto& o : scene.objects) index(o);
    }

    // The object, or null with `why` set.
    ObjectDef* find(const std::string& ref, ObjectDef* holder, std::string& why) const {
        // Drops the leading '@' without looking at it, so callers must pass only texts that
        // isReference accepts; an empty text would make substr throw.
        std::string path = ref.substr(1);
        ObjectDef* at = nullptr;
        std::vector<std::string> parts = split(path);
        size_t i = 0;
        // A relative path starts from the holder. "@" and "@." give the holder itself; "@../Door"
        // steps to the parent, leaves i at 1 and lets the loop at the end look up "Door" there.
        if (path.empty() || path[0] == '.') {
            at = holder;
            // Dots count as steps only at the front of the path. After the first name, ".." is
            // looked up as a child's name like any other part.
            for (; i < parts.size() && (parts[i] == "." || parts[i] == ".."); ++i)
                if (parts[i] == ".." && at) at = at->parent;
            // A root object's parent is null, so one ".." too many ends here. This relies on
            // link() having set the parent pointers.
            if (!at) {
                why = "\"" + ref + "\" goes above the scene's root objects";
                return nullptr;
            }
        } else if (path[0] == '/') {
            // "@/" and "@//" split into no parts at all, so parts[0] must not be read before this
            // test.
            if (parts.empty()) {
                why = "\"" + ref + "\" names no object";
                return nullptr;
            }
            // The first root of that name wins; unlike the bare form, several roots with one name
            // are not reported.
            for (auto& o : scene_.objects)
                if (o.name == parts[0]) {
                    at = &o;
                    break;
                }
            if (!at) {
                why = "no root object \"" + parts[0] + "\" for \"" + ref + "\"";
                return nullptr;
            }
            i = 1;
        } else {
            // parts[0] exists here: the path is neither empty nor begins with '/', so split gives
            // at least one part.
            auto it = byName_.find(parts[0]);
            if (it == byName_.end()) {
                why = "no object named \"" + parts[0] + "\" in the scene";
                return nullptr;
            }
            // A bare name must be unique in the whole tree, since picking one of several would
            // make the result depend on the order of objects.
            if (it->second.size() > 1) {
                why = std::to_string(it->second.size()) + " objects are named \"" + parts[0] +
                      "\"; give a path such as \"@/Parent/" + parts[0] + "\" or \"@./" + parts[0] + "\"";
                return nullptr;
            }
            at = it->second[0];
            i = 1;
        }
        // Walks down what is left of the path. Of siblings with the same name, child() gives the
        // first.
        for (; i < parts.size(); ++i) {
            ObjectDef* next = at->child(parts[i]);
            if (!next) {
                why = "\"" + at->name + "\" has no child \"" + parts[i] + "\" (in \"" + ref + "\")";
                return nullptr;
            }
            at = next;
        }
        return at;
    }

private:
    static std::vector<std::string> split(const std::string& path) {
        std::vector<std::string> out;
        std::string cur;
        for (char ch : path) {
            if (ch == '/') {
                // Empty pieces are dropped, so "A//B/" gives the same parts as "A/B".
                if (!cur.empty()) out.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        if (!cur.empty()) out.push_back(cur);
        return out;
    }
    void index(ObjectDef& o) {
        byName_[o.name].push_back(&o);
        for (auto& c : o.children) index(c);
    }
    SceneDef& scene_;
    std::map<std::string, std::vector<ObjectDef*>> byName_;
};

bool isReference(const std::string& s) { return !s.empty() && s[0] == '@'; }

// Copies `v` with every "@..." text replaced by what `swap` gives.
Value mapRefs(const Value& v, const std::function<Value(const std::string&)>& swap) {
    // Works through lists and maps at any depth and keeps their order; map keys are copied as they
    // are, even if they begin with '@'. Validation calls this only to visit the references and
    // ignores the copy, while buildScene uses the copy with objects put in.
    if (auto* s = v.as<std::string>()) return isReference(*s) ? swap(*s) : v;
    if (auto* l = v.as<Value::List>()) {
        Value::List out;
        out.reserve(l->size());
        for (auto& x : *l) out.push_back(mapRefs(x, swap));
        return out;
    }
    if (auto* m = v.as<Value::Map>()) {
        Value::Map out;
        out.reserve(m->size());
        for (auto& [k, x] : *m) out.emplace_back(k, mapRefs(x, swap));
        return out;
    }
    return v;
}

std::string fieldList(const TypeInfo& t) {
    std::string s;
    for (auto& f : t.fields) s += (s.empty() ? "" : ", ") + f.name;
    return s.empty() ? "none" : s;
}

// Calls {"target", "component", "op", "args"} inside an event field: the target
// must have a component with that operation, taking that many arguments.
void checkCalls(const Value& v, ObjectDef* holder, const Resolver& resolver, const Origin& where,
                std::vector<Problem>& out) {
    // Reference fields of other shapes come through here too; a value that is not a list has no
    // calls to check.
    auto* l = v.as<Value::List>();
    if (!l) return;
    for (size_t i = 0; i < l->size(); ++i) {
        auto* m = (*l)[i].as<Value::Map>();
        if (!m) continue;
        const Value* target = (*l)[i].member("target");
        const Value* op = (*l)[i].member("op");
        const Value* component = (*l)[i].member("component");
        const Value* args = (*l)[i].member("args");
        auto* ts = target ? target->as<std::string>() : nullptr;
        auto* os = op ? op->as<std::string>() : nullptr;
        if (!ts || !os || !isReference(*ts)) continue;  // the codec reports the shape
        std::string why;
        ObjectDef* t = resolver.find(*ts, holder, why);
        if (!t) continue;  // reported with the references
        const std::string* cs = component ? component->as<std::string>() : nullptr;
        const OperationInfo* found = nullptr;
        for (auto& c : t->components) {
            const TypeInfo* info = Registry::instance().find(c.type);
            // Without a component name, or with an empty one, each component of the target is
            // tried in order and the first with the operation decides the arity. Unregistered
            // types are passed over, as validateObject reports them on the object that has them.
            if (!info || (cs && !cs->empty() && c.type != *cs)) continue;
            if ((found = info->operation(*os))) break;
        }
        Origin at = where.at(i);
        if (!found) {
            out.push_back({at.at("op"), "\"" + t->name + "\" has no component with the operation \"" + *os + "\"" +
                                            (cs ? " (looked in " + *cs + ")" : "")});
            continue;
        }
        // Missing "args", or one that is not a list, counts as zero arguments, so an operation of
        // arity 0 may leave it out. With arity 1 and no "args", the message reads "takes 1
        // argument, 0 given".
        size_t given = 0;
        if (args)
            if (auto* al = args->as<Value::List>()) given = al->size();
        if (int(given) != found->arity)
            out.push_back({at.at("args"), "\"" + *os + "\" takes " + std::to_string(found->arity) + " argument" +
                                              (found->arity == 1 ? "" : "s") + ", " + std::to_string(given) +
                                              " given"});
    }
}

// Adds the faults of this object and of everything below it to `out`, going on after each one so
// the author of a scene sees them together.
void validateObject(ObjectDef& o, const Resolver& resolver, std::vector<Problem>& out) {
    for (auto& c : o.components) {
        const TypeInfo* info = Registry::instance().find(c.type);
        if (!info) {
            out.push_back({c.where.at("type"), "unknown component \"" + c.type + "\""});
            continue;
        }
        // Values are tried on a component that belongs to no object and is dropped after the loop,
        // so the registry's own setters do the type check without touching the engine. A type
        // without `create` gets only its field names and references checked.
        std::unique_ptr<Component> scratch = info->create ? info->create() : nullptr;
        for (auto& f : c.fields) {
            const FieldInfo* fi = info->field(f.name);
            if (!fi) {
                out.push_back({f.where, "unknown field \"" + f.name + "\" of " + c.type + " (its fields: " +
                                            fieldList(*info) + ")"});
                continue;
            }
            if (fi->isReference) {
                bool ok = true;
                // Used as a visitor: the returned copy is thrown away, and each reference inside
                // the value is resolved from this object, with one problem for each that fails.
                mapRefs(f.value, [&](const std::string& ref) {
                    std::string why;
                    if (!resolver.find(ref, &o, why)) {
                        out.push_back({f.where, "reference to a missing object: " + why});
                        ok = false;
                    }
                    return Value();
                });
                // Calls are checked only when every reference resolved. The field's setter is not
                // tried here, because it takes objects and none are built yet; buildScene reports
                // what it refuses.
                if (ok) checkCalls(f.value, &o, resolver, f.where, out);
                continue;
            }
            if (!scratch) continue;
            std::string err = fi->set(*scratch, f.value);
            if (!err.empty())
                out.push_back({f.where, c.type + "." + f.name + ": expected " + err + ", found " + describe(f.value)});
        }
    }
    for (auto& ch : o.children) validateObject(ch, resolver, out);
}

// Ties a definition to the object made from it. Neither pointer is owned.
struct Built {
    ObjectDef* def;
    SceneObject* object;
};

// Creates the parent before its children, because a child needs its parent's object at creation.
// `made` thus lists parents first, and `map` lets a reference to a definition be turned into its
// object.
void createTree(ObjectDef& o, SceneObject* parent, Engine& engine, std::vector<Built>& made,
                std::map<const ObjectDef*, SceneObject*>& map) {
    SceneObject& obj = engine.create(o.name, parent);
    obj.setTag(o.tag);
    obj.setLayer(o.layer);
    obj.transform().setLocalPosition(o.position);
    obj.transform().setLocalRotation(o.rotation);
    obj.transform().setLocalScale(o.scale);
    made.push_back({&o, &obj});
    map[&o] = &obj;
    for (auto& ch : o.children) createTree(ch, &obj, engine, made, map);
}

}  // namespace

// Linking comes before the checks since "@.." follows parent pointers. An empty result means no
// problem was found.
std::vector<Problem> validateScene(SceneDef& scene) {
    scene.link();
    Resolver resolver(scene);
    std::vector<Problem> out;
    for (auto& o : scene.objects) validateObject(o, resolver, out);
    return out;
}

// Runs in passes over `made`: all objects, all components, all fields, then the active flags.
// Setting fields while objects were still being created would break references to objects later in
// the tree.
void buildScene(SceneDef& scene, Engine& engine) {
    scene.link();
    Resolver resolver(scene);
    std::vector<Built> made;
    std::map<const ObjectDef*, SceneObject*> map;
    for (auto& o : scene.objects) createTree(o, nullptr, engine, made, map);

    // Every component first, so fields may name components of any object.
    std::vector<std::pair<ComponentDef*, Component*>> comps;
    // `comps` is filled object by object and, within each, component by component; the field pass
    // counts through it in the same order.
    for (auto& b : made)
        for (auto& c : b.def->components) {
            const TypeInfo* info = Registry::instance().find(c.type);
            if (!info || !info->create) fail(c.where.at("type"), "unknown component \"" + c.type + "\"");
            comps.emplace_back(&c, &b.object->addByType(*info));
        }
    // `k` runs on across objects: with two components on the first object and one on the second,
    // they use entries 0 and 1, then 2. Changing either loop's order alone would put fields on the
    // wrong component.
    size_t k = 0;
    for (auto& b : made)
        for (size_t ci = 0; ci < b.def->components.size(); ++ci, ++k) {
            ComponentDef& c = *comps[k].first;
            Component& comp = *comps[k].second;
            const TypeInfo& info = *comp.type();
            for (auto& f : c.fields) {
                const FieldInfo* fi = info.field(f.name);
                if (!fi) fail(f.where, "unknown field \"" + f.name + "\" of " + c.type);
                std::string err;
                if (fi->isReference) {
                    // Here a missing object ends the build, where validation would note it and go
                    // on.
                    Value v = mapRefs(f.value, [&](const std::string& ref) -> Value {
                        std::string why;
                        ObjectDef* t = resolver.find(ref, b.def, why);
                        if (!t) fail(f.where, "reference to a missing object: " + why);
                        // createTree entered every object of this scene, and the resolver returns
                        // pointers into the same tree, so the lookup finds the built object.
                        return map[t];
                    });
                    err = fi->set(comp, v);
                } else {
                    err = fi->set(comp, f.value);
                }
                if (!err.empty()) fail(f.where, c.type + "." + f.name + ": expected " + err);
            }
        }
    // Inactive last: an inactive object still takes its fields.
    for (auto& b : made)
        if (!b.def->active) b.object->setActive(false);
}

// Validation finishes before the engine is touched, so a scene with known problems creates nothing
// and its faults are thrown together.
void loadScene(SceneDef& scene, Engine& engine) {
    auto problems = validateScene(scene);
    if (!problems.empty()) throw ContentError(std::move(problems));
    buildScene(scene, engine);
}

}  // namespace zubo::content
