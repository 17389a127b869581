#include "content/content_json.h"

#include <fstream>
#include <sstream>

namespace zubo::content {

Json parseJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The byte offset means little to a designer: give line and column.
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto cut = what.find("syntax error");
        fail({file, ""}, "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(col) +
                             (cut != std::string::npos ? " (" + what.substr(cut) + ")" : ""));
    }
}

Json readJsonFile(const std::string& root, const std::string& file) {
    std::ifstream in(root + "/" + file, std::ios::binary);
    if (!in) fail({file, ""}, "the file cannot be read (looked in " + root + ")");
    std::ostringstream s;
    s << in.rdbuf();
    return parseJson(s.str(), file);
}

Value toValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::array: {
            Value::List l;
            l.reserve(j.size());
            for (const auto& x : j) l.push_back(toValue(x));
            return l;
        }
        case Json::value_t::object: {
            Value::Map m;
            m.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), toValue(it.value()));
            return m;
        }
        default: return {};
    }
}

std::string kindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

void expectKeys(const Json& j, const Origin& where, std::initializer_list<const char*> keys, const char* what) {
    if (!j.is_object()) fail(where, std::string("expected ") + what + ", found " + kindOf(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            fail(where.at(it.key()), "unknown key \"" + it.key() + "\" of " + what + " (expected one of: " + list + ")");
        }
    }
}

}  // namespace zubo::content
