/*
 * Reads a cell from content in list or map form, returning an empty string on success and a usage
 * message otherwise.
 */
#include "movement/vec2i.h"

namespace zubo {

std::string FieldCodec<Vec2i>::read(const Value& v, Vec2i& out) {
    auto whole = [](const Value* n, int32_t& into) {
        auto* d = n ? n->as<double>() : nullptr;
        return d && numberFits(*d, into);
    };
    // Filled first so that a bad second number leaves out untouched.
    Vec2i r;
    if (auto* l = v.as<Value::List>()) {
        if (l->size() == 2 && whole(&(*l)[0], r.x) && whole(&(*l)[1], r.y)) {
            out = r;
            return {};
        }
    } else if (v.as<Value::Map>()) {
        if (whole(v.member("x"), r.x) && whole(v.member("y"), r.y)) {
            out = r;
            return {};
        }
    }
    return "a cell: [x, y] or {\"x\": x, \"y\": y} in whole numbers";
}

}  // namespace zubo
