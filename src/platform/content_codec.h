// Helpers for content codecs: enumerations that scene files write by name
// ("Circle", "RealTime", the number is accepted too), and objects read key by
// key where an unknown key is an error, not something to skip.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "platform/registry.h"

namespace zubo {

template <class E, size_t N>
std::string readNamedEnum(const Value& v, E& out, const std::array<const char*, N>& names) {
    if (auto* s = v.as<std::string>()) {
        for (size_t i = 0; i < N; ++i)
            if (*s == names[i]) {
                out = E(i);
                return {};
            }
    } else if (auto* d = v.as<double>()) {
        if (*d >= 0 && *d < double(N) && *d == double(int(*d))) {
            out = E(int(*d));
            return {};
        }
    }
    std::string expected = "one of";
    for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", \"" : " \"") + names[i] + "\"";
    return expected;
}

template <class E, size_t N>
Value writeNamedEnum(E e, const std::array<const char*, N>& names) {
    auto i = size_t(e);
    return i < N ? Value(names[i]) : Value(int(i));
}

// Reads one content object: open() checks that it is an object holding only
// known keys, then opt()/req() read its members. The first fault is kept in
// error(), prefixed with the key it was found under.
class ValueMapReader {
public:
    bool open(const Value& v, const std::string& what, std::initializer_list<const char*> keys) {
        what_ = what;
        map_ = v.as<Value::Map>();
        if (!map_) return fail(what);
        for (auto& [key, value] : *map_) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) return fail(what + " (\"" + key + "\" is not one of its keys)");
        }
        return true;
    }
    const Value* find(const std::string& key) const {
        if (!map_) return nullptr;
        for (auto& [k, value] : *map_)
            if (k == key) return &value;
        return nullptr;
    }
    template <class T>
    bool opt(const std::string& key, T& out) {
        const Value* v = find(key);
        if (!v) return true;
        auto e = FieldCodec<T>::read(*v, out);
        return e.empty() || fail(key + ": " + e);
    }
    template <class T>
    bool req(const std::string& key, T& out) {
        if (!find(key)) return fail(what_ + " with \"" + key + "\"");
        return opt(key, out);
    }
    bool fail(std::string e) {
        if (error_.empty()) error_ = std::move(e);
        return false;
    }
    const std::string& error() const { return error_; }

private:
    const Value::Map* map_ = nullptr;
    std::string what_;
    std::string error_;
};

}  // namespace zubo
