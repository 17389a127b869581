/*
 * Turns content values into typed C++ fields and keeps the table of component types. Each codec
 * reader checks which alternative the Value holds, converts it into locals where several numbers
 * are involved, and assigns its output only on success; the returned text is empty or names what
 * was expected. The registry owns its entries by name and indexes the same entries by C++ type.
 */
#include "platform/registry.h"

#include <cstdio>

namespace zubo {

// Null means either a missing key or a value that is not a Map. With duplicate keys the first one
// wins.
const Value* Value::member(const std::string& key) const {
    if (auto* m = as<Map>())
        for (auto& [k, v] : *m)
            if (k == key) return &v;
    return nullptr;
}

// The cases follow the order of the alternatives in Value::data, so a change there must be
// repeated here.
std::string describe(const Value& v) {
    switch (v.data.index()) {
        case 0: return "null";
        case 1: return "true or false";
        case 2: return "a number";
        case 3: return "a text";
        case 4: return "a list";
        case 5: return "an object";
        default: return "a reference";
    }
}

// NaN fails both comparisons and is refused.
bool numbersWithin(const Value& v, double lo, double hi) {
    if (auto* d = v.as<double>()) return *d >= lo && *d <= hi;
    if (auto* l = v.as<Value::List>()) {
        for (auto& x : *l)
            if (!numbersWithin(x, lo, hi)) return false;
    }
    if (auto* m = v.as<Value::Map>()) {
        for (auto& [k, x] : *m)
            if (!numbersWithin(x, lo, hi)) return false;
    }
    // Values without numbers, such as texts or an empty list, pass; judging their type is left to
    // the codec that runs next.
    return true;
}

std::string rangeText(double lo, double hi) {
    char text[96];
    // Ten digits print 2147483647 in full, where plain %g would round it to 2.14748e+09.
    std::snprintf(text, sizeof text, "a number from %.10g to %.10g", lo, hi);
    return text;
}

std::string FieldCodec<bool>::read(const Value& v, bool& out) {
    auto* b = v.as<bool>();
    if (!b) return "true or false";
    out = *b;
    return {};
}

std::string FieldCodec<std::string>::read(const Value& v, std::string& out) {
    auto* s = v.as<std::string>();
    if (!s) return "a text";
    out = *s;
    return {};
}

namespace {
// Lists fill by position, maps by key. A failure can leave `out` partly written, so callers pass a
// local array.
bool numbers(const Value& v, float* out, size_t min, size_t max, const char* const* names) {
    if (auto* l = v.as<Value::List>()) {
        if (l->size() < min || l->size() > max) return false;
        for (size_t i = 0; i < l->size(); ++i) {
            auto* d = (*l)[i].as<double>();
            if (!d || !numberFits(*d, out[i])) return false;
        }
        return true;
    }
    if (auto* m = v.as<Value::Map>()) {
        size_t found = 0;
        for (auto& [k, x] : *m) {
            size_t i = 0;
            while (i < max && k != names[i]) ++i;
            auto* d = x.as<double>();
            // The test for an unknown key comes first, because out[max] lies past the array.
            if (i == max || !d || !numberFits(*d, out[i])) return false;
            ++found;
        }
        return found >= min;
    }
    return false;
}
// Vec2 shares this table but passes a max of 2, so a "z" key is refused there.
const char* const kXyz[] = {"x", "y", "z"};
const char* const kRgba[] = {"r", "g", "b", "a"};
}  // namespace

std::string FieldCodec<Vec2>::read(const Value& v, Vec2& out) {
    float f[2] = {0, 0};
    if (!numbers(v, f, 2, 2, kXyz)) return "a list of 2 numbers";
    out = {f[0], f[1]};
    return {};
}

// A missing component stays 0: [1, 2] gives (1, 2, 0).
std::string FieldCodec<Vec3>::read(const Value& v, Vec3& out) {
    float f[3] = {0, 0, 0};
    if (!numbers(v, f, 2, 3, kXyz)) return "a list of 2 or 3 numbers";
    out = {f[0], f[1], f[2]};
    return {};
}

std::string FieldCodec<Color>::read(const Value& v, Color& out) {
    if (auto* s = v.as<std::string>()) {
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s->size() == 7 && (*s)[0] == '#')
            n = std::sscanf(s->c_str() + 1, "%2x%2x%2x", &r, &g, &b);
        else if (s->size() == 9 && (*s)[0] == '#')
            n = std::sscanf(s->c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
        // Six digits convert three values and leave alpha at 255: "#ff0000" becomes (1, 0, 0, 1).
        if (n < 3) return "a colour \"#rrggbb\" or \"#rrggbbaa\"";
        out = {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, float(a) / 255.f};
        return {};
    }
    float f[4] = {1, 1, 1, 1};
    if (!numbers(v, f, 3, 4, kRgba) || !numbersWithin(v, 0, 1)) return "a colour: [r, g, b, a] from 0 to 1 or \"#rrggbb\"";
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

std::string readObject(const Value& v, SceneObject*& out) {
    out = nullptr;
    // An empty value is a valid reference to nothing, not an error.
    if (v.isNull()) return {};
    auto* o = v.as<SceneObject*>();
    if (!o) return "a reference to an object";
    out = *o;
    return {};
}

std::string FieldCodec<Ref<SceneObject>>::read(const Value& v, Ref<SceneObject>& out) {
    SceneObject* o = nullptr;
    auto err = readObject(v, o);
    if (err.empty()) out = o;
    return err;
}

// The pointer leads into the `fields` vector, so adding a field can invalidate it.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on the first call, so static initialisers in other source files can register in whatever
// order they run.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::addType(const std::string& name, std::type_index type) {
    // A repeated name reuses its TypeInfo, which keeps pointers from earlier lookups valid.
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = type;
    byType_[type] = slot.get();
    return *slot;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact type, without searching base classes.
const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace zubo
