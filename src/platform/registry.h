// The registry of component types, their content fields and operations.
//
// Scene files, buttons, animation events, video-end events, delayed calls by
// name and the headless dump all go through it. One registration per class,
// next to the class:
//
//   ZUBO_COMPONENT(GlobalControl,
//       reg.field("maxLife", &GlobalControl::maxLife);
//       reg.op("GetHeart", &GlobalControl::GetHeart));
//
// Field and operation names are the game's own, letter for letter.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/object.h"

namespace zubo {

// A content value: what a scene file holds for one field or argument.
struct Value {
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;
    std::variant<std::monostate, bool, double, std::string, List, Map, SceneObject*> data;

    Value() = default;
    Value(bool b) : data(b) {}                       // NOLINT
    Value(int i) : data(double(i)) {}                // NOLINT
    Value(double d) : data(d) {}                     // NOLINT
    Value(float f) : data(double(f)) {}              // NOLINT
    Value(std::string s) : data(std::move(s)) {}     // NOLINT
    Value(const char* s) : data(std::string(s)) {}   // NOLINT
    Value(List l) : data(std::move(l)) {}            // NOLINT
    Value(Map m) : data(std::move(m)) {}             // NOLINT
    Value(SceneObject* o) : data(o) {}               // NOLINT: a reference to an object (null: none)

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    const T* as() const { return std::get_if<T>(&data); }
    const Value* member(const std::string& key) const;  // in a Map
};

// Converts a Value to a field's C++ type and back. Specialise it for the
// game's own structs. read() returns an empty text on success, otherwise what
// was expected ("a number", "a list of 2 numbers", ...).
template <class T, class Enable = void>
struct FieldCodec;

std::string describe(const Value& v);  // "a number", "a text", ... for errors

template <>
struct FieldCodec<bool> {
    static std::string read(const Value& v, bool& out);
    static Value write(bool v) { return v; }
};
// A content number as a number of type T; false when it does not fit: a
// fraction for a whole number, or more than T holds (a cast would be undefined).
template <class T>
bool numberFits(double d, T& out) {
    if constexpr (std::is_integral_v<T>) {
        // max + 1 is a power of two, so exact as a double, unlike max itself.
        constexpr double above = double(std::numeric_limits<T>::max() / 2 + 1) * 2;
        if (!(d >= double(std::numeric_limits<T>::min()) && d < above) || d != std::floor(d)) return false;
    } else {
        if (!(std::fabs(d) <= double(std::numeric_limits<T>::max()))) return false;
    }
    out = T(d);
    return true;
}
// What numberFits wants for T, for messages: "a whole number from 0 to 255".
template <class T>
std::string numberRange() {
    if constexpr (std::is_integral_v<T>)
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    else
        return std::is_same_v<T, float> ? "a number from -3.4e38 to 3.4e38" : "a finite number";
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string read(const Value& v, T& out) {
        auto* d = v.as<double>();
        if (!d) return "a number";
        return numberFits(*d, out) ? std::string() : numberRange<T>();
    }
    static Value write(T v) { return double(v); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string read(const Value& v, T& out) {
        int i = 0;
        auto err = FieldCodec<int>::read(v, i);
        if (err.empty()) out = T(i);
        return err;
    }
    static Value write(T v) { return double(int(v)); }
};
template <>
struct FieldCodec<std::string> {
    static std::string read(const Value& v, std::string& out);
    static Value write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static std::string read(const Value& v, Vec2& out);
    static Value write(Vec2 v) { return Value::List{v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static std::string read(const Value& v, Vec3& out);
    static Value write(Vec3 v) { return Value::List{v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Color> {
    static std::string read(const Value& v, Color& out);  // [r,g,b(,a)] in 0..1 or "#rrggbb(aa)"
    static Value write(Color c) { return Value::List{c.r, c.g, c.b, c.a}; }
};
// The object a reference names: null for none (an empty value or a missing
// object). Returns an empty text, or what was expected.
std::string readObject(const Value& v, SceneObject*& out);

template <>
struct FieldCodec<Ref<SceneObject>> {
    static std::string read(const Value& v, Ref<SceneObject>& out);
    static Value write(const Ref<SceneObject>& r) { return r.get(); }
};
// A reference to a component: the content names its object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string read(const Value& v, Ref<T>& out) {
        SceneObject* o = nullptr;
        if (auto err = readObject(v, o); !err.empty()) return err;
        if (!o) {
            out = nullptr;
            return {};
        }
        T* c = o->template get<T>();
        if (!c) return "an object with the component this field needs";
        out = c;
        return {};
    }
    static Value write(const Ref<T>& r) { return r ? &r->object() : static_cast<SceneObject*>(nullptr); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string read(const Value& v, std::vector<T>& out) {
        auto* l = v.as<Value::List>();
        if (!l) return "a list";
        std::vector<T> items(l->size());
        for (size_t i = 0; i < l->size(); ++i) {
            auto err = FieldCodec<T>::read((*l)[i], items[i]);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        out = std::move(items);
        return {};
    }
    static Value write(const std::vector<T>& v) {
        Value::List l;
        for (const auto& x : v) l.push_back(FieldCodec<T>::write(x));
        return l;
    }
};

struct FieldInfo {
    std::string name;
    std::function<std::string(Component&, const Value&)> set;  // empty text: done
    std::function<Value(const Component&)> get;
    bool isReference = false;  // holds object references (remapped when copying)
    bool ranged = false;       // its numbers have the range its use allows (range())
};

// Whether every number in `v` (a number, or the numbers of its lists) lies
// from `lo` to `hi`; "a number from 0 to 1" for messages.
bool numbersWithin(const Value& v, double lo, double hi);
std::string rangeText(double lo, double hi);
// The whole range of a 32-bit number field that any value may take (a sorting order).
constexpr double kInt32Low = -2147483648.0, kInt32High = 2147483647.0;

struct OperationInfo {
    std::string name;
    int arity = 0;
    std::function<std::string(Component&, const std::vector<Value>&)> call;  // empty text: done
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> copy;  // null: not copyable
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

template <class T>
constexpr bool kHoldsReference = false;
template <class T>
constexpr bool kHoldsReference<Ref<T>> = true;
template <class T>
constexpr bool kHoldsReference<std::vector<T>> = kHoldsReference<T>;

namespace detail {
template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

template <class Arg>
bool readArg(const std::vector<Value>& args, size_t i, Plain<Arg>& out, std::string& err) {
    if (i >= args.size()) {
        err = "argument " + std::to_string(i + 1) + " missing";
        return false;
    }
    auto e = FieldCodec<Plain<Arg>>::read(args[i], out);
    if (!e.empty()) {
        err = "argument " + std::to_string(i + 1) + ": expected " + e;
        return false;
    }
    return true;
}
template <class T, class R, class... Args, size_t... I>
std::string callWith(T& self, R (T::*m)(Args...), const std::vector<Value>& args, std::index_sequence<I...>) {
    std::tuple<Plain<Args>...> values;
    std::string err;
    if (!(readArg<Args>(args, I, std::get<I>(values), err) && ...)) return err;
    (self.*m)(std::get<I>(values)...);
    return {};
}
}  // namespace detail

template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(TypeInfo& info) : info_(info) {}

    // `member` may belong to a base class of T (Collider::isTrigger on BoxCollider).
    template <class M, class B, std::enable_if_t<std::is_base_of_v<B, T>, int> = 0>
    TypeRegistration& field(const std::string& name, M B::*member) {
        FieldInfo f;
        f.name = name;
        f.set = [member](Component& c, const Value& v) {
            return FieldCodec<M>::read(v, static_cast<T&>(c).*member);
        };
        f.get = [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); };
        f.isReference = kHoldsReference<M>;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class B, class... Args, std::enable_if_t<std::is_base_of_v<B, T>, int> = 0>
    TypeRegistration& op(const std::string& name, R (B::*method)(Args...)) {
        OperationInfo o;
        o.name = name;
        o.arity = int(sizeof...(Args));
        o.call = [method](Component& c, const std::vector<Value>& args) {
            return detail::callWith(static_cast<B&>(static_cast<T&>(c)), method, args,
                                    std::index_sequence_for<Args...>{});
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    // A field that maps onto no single member (a tile map's rows): `set`
    // returns an empty text or what was expected, `get` writes it back.
    TypeRegistration& field(const std::string& name, std::function<std::string(T&, const Value&)> set,
                            std::function<Value(const T&)> get, bool isReference = false) {
        FieldInfo f;
        f.name = name;
        f.set = [set = std::move(set)](Component& c, const Value& v) { return set(static_cast<T&>(c), v); };
        f.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        f.isReference = isReference;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The numbers the field just declared allows, by its use: a volume 0 to 1,
    // a price 0 or more. Content beyond it is refused as the field is set, in
    // validation and building alike; a list field's numbers each.
    TypeRegistration& range(double lo, double hi) {
        FieldInfo& f = info_.fields.back();
        f.ranged = true;
        f.set = [set = std::move(f.set), lo, hi](Component& c, const Value& v) {
            return numbersWithin(v, lo, hi) ? set(c, v) : rangeText(lo, hi);
        };
        return *this;
    }

    // An operation written by hand, for a method with default arguments.
    TypeRegistration& op(const std::string& name, int arity,
                         std::function<std::string(T&, const std::vector<Value>&)> call) {
        OperationInfo o;
        o.name = name;
        o.arity = arity;
        o.call = [call = std::move(call)](Component& c, const std::vector<Value>& args) {
            return call(static_cast<T&>(c), args);
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& instance();

    template <class T>
    TypeRegistration<T> add(const std::string& name) {
        TypeInfo& info = addType(name, typeid(T));
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info.copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        return TypeRegistration<T>(info);
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::map<std::string, std::unique_ptr<TypeInfo>>& types() const { return byName_; }

private:
    TypeInfo& addType(const std::string& name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// Registers a component type from a static initialiser next to its class.
// `reg` names the TypeRegistration inside the body. Use it at namespace scope
// outside any namespace; for a class inside a namespace (Grid::GridManager)
// use ZUBO_COMPONENT_AS with a plain identifier and the content name.
#define ZUBO_COMPONENT_AS(Type, Ident, Name, ...)                                  \
    namespace {                                                                    \
    [[maybe_unused]] const bool zuboRegistered_##Ident = [] {                      \
        [[maybe_unused]] auto reg = ::zubo::Registry::instance().add<Type>(Name);  \
        __VA_ARGS__;                                                               \
        return true;                                                               \
    }();                                                                           \
    }
#define ZUBO_COMPONENT(Type, ...) ZUBO_COMPONENT_AS(Type, Type, #Type, __VA_ARGS__)

}  // namespace zubo
