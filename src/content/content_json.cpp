#include "content/content_json.h"

#include <fstream>
#include <cctype>
#include <sstream>
#include <string_view>
#include <vector>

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

Value toValue(const Json& j, const Json* vars) {
    if (!vars) return toValue(j);
    switch (j.type()) {
        case Json::value_t::string: {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.find('$') == std::string::npos) return s;
            return toValue(substituteText(s, *vars, Origin{}));
        }
        case Json::value_t::array: {
            Value::List l;
            l.reserve(j.size());
            for (const auto& x : j) l.push_back(toValue(x, vars));
            return l;
        }
        case Json::value_t::object: {
            Value::Map m;
            m.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), toValue(it.value(), vars));
            return m;
        }
        default: return toValue(j);
    }
}

namespace {

size_t nameEnd(const std::string& s, size_t i) {
    size_t e = i + 1;
    while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
    return e;
}

// The first unknown name in `s`, or npos.
size_t unknownValue(const std::string& s, const Json& vars, size_t& end) {
    if (s.find('$') == std::string::npos) return std::string::npos;
    if (s.size() > 1 && s[0] == '$' && vars.contains(std::string_view(s).substr(1))) return std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '$') continue;
        size_t e = nameEnd(s, i);
        if (e == i + 1) continue;
        if (!vars.contains(std::string_view(s).substr(i + 1, e - i - 1))) {
            end = e;
            return i;
        }
        i = e - 1;
    }
    return std::string::npos;
}

// Walks with the path kept as steps, so a text is only built for a fault.
struct PathStep {
    const std::string* key;
    size_t index;
};

void checkValues(const Json& j, const Json& vars, const Origin& where, std::vector<PathStep>& path) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        size_t end = 0, at = unknownValue(s, vars, end);
        if (at == std::string::npos) return;
        Origin o = where;
        for (auto& st : path) o = st.key ? o.at(*st.key) : o.at(st.index);
        fail(o, "unknown level value \"" + s.substr(at, end - at) + "\"");
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            path.push_back({nullptr, i});
            checkValues(j[i], vars, where, path);
            path.pop_back();
        }
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            path.push_back({&it.key(), 0});
            checkValues(it.value(), vars, where, path);
            path.pop_back();
        }
    }
}

}  // namespace

Json substituteText(const std::string& s, const Json& vars, const Origin& where) {
    if (s.find('$') == std::string::npos) return s;
    if (s.size() > 1 && s[0] == '$') {
        auto it = vars.find(std::string_view(s).substr(1));
        if (it != vars.end()) return *it;
    }
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '$') {
            size_t e = nameEnd(s, i);
            if (e == i + 1) {
                out += '$';
                i = e;
                continue;
            }
            auto it = vars.find(std::string_view(s).substr(i + 1, e - i - 1));
            if (it == vars.end()) fail(where, "unknown level value \"" + s.substr(i, e - i) + "\"");
            if (it->is_string())
                out += it->get_ref<const std::string&>();
            else if (it->is_number_integer())
                out += std::to_string(it->get<long long>());
            else
                out += it->dump();
            i = e;
        } else {
            out += s[i++];
        }
    }
    return out;
}

void checkLevelValues(const Json& j, const Json& vars, const Origin& where) {
    std::vector<PathStep> path;
    checkValues(j, vars, where, path);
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
