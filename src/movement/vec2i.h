// A whole-number 2D coordinate: grid cells and the cells content names for
// doors. Content writes it as [x, y] or {"x": x, "y": y}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/registry.h"

namespace zubo {

struct Vec2i {
    int32_t x = 0, y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vec2i&) const = default;
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

struct Vec2iHash {
    size_t operator()(Vec2i v) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y));
    }
};

template <>
struct FieldCodec<Vec2i> {
    static std::string read(const Value& v, Vec2i& out);
    static Value write(Vec2i v) { return Value::List{v.x, v.y}; }
};

}  // namespace zubo
