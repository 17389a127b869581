/*
 * Turns content files into checked JSON and then into engine Values. readJsonFile resolves a name
 * inside the content folder, reads it under a size limit and hands the text to parseJson, whose
 * reader follows the parse events to know where a fault stands. Level values need two passes:
 * checkLevelValues first, since it alone can place an unknown name, then toValue with `vars`,
 * which puts them in. wholeNumber, kindOf and expectKeys are small checks for the readers of
 * particular files.
 */
#include "content/content_json.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "content/content_limits.h"
#include "platform/content_path.h"

namespace zubo::content {

namespace {

// "line 3, column 7" of byte `offset` of `text`: a byte offset means little to a designer.
std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Builds the document as nlohmann's own reader does, while keeping the JSON
// path of the value being read, so a number too large or a nesting too deep
// is reported where it stands; nothing of it escapes as an exception.
class PathKeepingReader {
public:
    // `text` and `file` are kept by reference and must outlive the reader. The `false` keeps the
    // inner parser from throwing its errors.
    PathKeepingReader(Json& out, const std::string& text, const std::string& file)
        : dom_(out, false), text_(text), file_(file) {}

    bool null() { return value() && dom_.null(); }
    bool boolean(bool b) { return value() && dom_.boolean(b); }
    bool number_integer(Json::number_integer_t n) { return value() && dom_.number_integer(n); }
    bool number_unsigned(Json::number_unsigned_t n) { return value() && dom_.number_unsigned(n); }
    bool number_float(Json::number_float_t n, const std::string& s) { return value() && dom_.number_float(n, s); }
    bool string(std::string& s) { return value() && dom_.string(s); }
    bool binary(Json::binary_t& b) { return value() && dom_.binary(b); }
    bool start_object(size_t n) { return open(false) && dom_.start_object(n); }
    bool start_array(size_t n) { return open(true) && dom_.start_array(n); }
    bool end_object() { return close() && dom_.end_object(); }
    bool end_array() { return close() && dom_.end_array(); }
    bool key(std::string& k) {
        // The key is stored before the count is tested, so the fault names the first key too many.
        // A key written twice counts twice.
        Level& top = levels_.back();
        top.key = k;
        if (++top.index > limits::kObjectKeys)
            return stop(here(), "an object of at most " + std::to_string(limits::kObjectKeys) + " keys");
        return dom_.key(k);
    }
    bool parse_error(size_t offset, const std::string& token, const nlohmann::detail::exception& e) {
        // The parser reports such a number instead of sending a value event, so the list's index
        // has not moved and here() still points at the number itself.
        if (e.id == 406)  // a number beyond what a double holds: 1e309, -1e309
            return stop(here(), "a number from -1.7e308 to 1.7e308, found " + token);
        std::string what = e.what();
        // The library's message begins with its own error number and position; only the part from
        // "syntax error" on is kept.
        auto cut = what.find("syntax error");
        problem_ = Problem{{file_, ""}, "not valid JSON at " + lineAndColumn(text_, offset) +
                                            (cut != std::string::npos ? " (" + what.substr(cut) + ")" : "")};
        return false;
    }
    const std::optional<Problem>& problem() const { return problem_; }

private:
    struct Level {
        bool list;
        size_t index = 0;  // a list's next item; an object's count of keys
        std::string key;
    };
    // Where the value being read goes.
    Origin here() const {
        Origin o{file_, ""};
        // Joins the steps from the outermost in: at the 5 of {"objects": [1, {"x": 5}]} they are
        // "objects", 1 and "x", which gives "/objects/1/x".
        for (const Level& l : levels_) o = l.list ? o.at(l.index) : o.at(l.key);
        return o;
    }
    bool stop(const Origin& where, const std::string& expected) {
        problem_ = Problem{where, "expected " + expected};
        return false;
    }
    bool value() {
        // Objects are counted in key() instead. After this step here() points at the next item, so
        // a fault about the present value must be raised before it.
        if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
        return true;
    }
    bool open(bool list) {
        // Tested before the push, so the path names the list or object that is one too deep.
        if (int(levels_.size()) >= limits::kNesting)
            return stop(here(), "lists and objects nested at most " + std::to_string(limits::kNesting) + " deep");
        levels_.push_back({list, 0, {}});
        return true;
    }
    // A list or object counts as an item of its parent only once closed; until then the parent's
    // index names it, which keeps the paths inside it right.
    bool close() {
        levels_.pop_back();
        return value();
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& text_;
    const std::string& file_;
    std::vector<Level> levels_;
    std::optional<Problem> problem_;
};

}  // namespace

Json parseJson(const std::string& text, const std::string& file) {
    Json out;
    PathKeepingReader reader(out, text, file);
    // Both stop() and parse_error() leave a problem behind; the plain message below is for a
    // refusal by the inner parser, which leaves none.
    if (!Json::sax_parse(text, &reader) || reader.problem()) {
        if (reader.problem()) throw ContentError(*reader.problem());
        fail({file, ""}, "not valid JSON");
    }
    return out;
}

std::string contentFile(const std::string& root, const std::string& file, const Origin& where) {
    std::string why;
    std::string path = insideFolder(root, file, why);
    if (path.empty()) fail(where, why);
    return path;
}

Json readJsonFile(const std::string& root, const std::string& file, const Origin* namedAt) {
    namespace fs = std::filesystem;
    // `namedAt` serves only this check; the later faults concern the file itself and are placed
    // there.
    const fs::path path = contentFile(root, file, namedAt ? *namedAt : Origin{file, ""});
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Asked before `ec`, since fs::status may set `ec` for a missing file too, and the clearer
    // message would be lost.
    if (status.type() == fs::file_type::not_found) fail({file, ""}, "the file is missing (looked in " + root + ")");
    if (ec) fail({file, ""}, "the file cannot be read: " + ec.message());
    if (status.type() != fs::file_type::regular) fail({file, ""}, "expected a file, found a folder or a device");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail({file, ""}, std::string("the file cannot be read: ") + std::strerror(errno));
    // Reads one byte past the limit, so a file that grows meanwhile is caught too.
    std::string text(limits::kFileBytes + 1, '\0');
    // A file shorter than the buffer sets the end and fail bits, which is normal here; so only
    // bad() means a fault, and gcount() gives the true size.
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) fail({file, ""}, std::string("the file cannot be read: ") + std::strerror(errno));
    text.resize(size_t(in.gcount()));
    if (text.size() > limits::kFileBytes)
        fail({file, ""}, "expected a file of at most " + std::to_string(limits::kFileBytes >> 20) +
                             " MB (the most a content file may hold)");
    return parseJson(text, file);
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
            // The replacement goes through the plain toValue, so a "$" inside it stays text and
            // values cannot refer to one another in a loop. With an empty Origin an unknown name
            // would be reported without a place, which is why checkLevelValues has to come first.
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

// `i` is the place of the "$" and the result is one past the name: 3 for "$ab-c" from 0. A result
// of `i + 1` means that no name follows.
size_t nameEnd(const std::string& s, size_t i) {
    size_t e = i + 1;
    while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
    return e;
}

// The first unknown name in `s`, or npos.
size_t unknownValue(const std::string& s, const Json& vars, size_t& end) {
    if (s.find('$') == std::string::npos) return std::string::npos;
    // Follows the same order as substituteText, and the two must change together: the whole text
    // is tried as one name first, so "$a-b" may mean "a-b" before it means "$a" and "-b".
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

// Goes depth first in document order, so the first unknown name is the one reported. Only values
// are searched; the keys of objects are not.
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
    // A text that is one name keeps the value's type: with n = 3, "$n" gives the number 3, while
    // "Level $n" gives the text "Level 3".
    if (s.size() > 1 && s[0] == '$') {
        auto it = vars.find(std::string_view(s).substr(1));
        if (it != vars.end()) return *it;
    }
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '$') {
            // Digits belong to names, so "$5" asks for a value called "5", while a "$" before a
            // space stays as written.
            size_t e = nameEnd(s, i);
            if (e == i + 1) {
                out += '$';
                i = e;
                continue;
            }
            auto it = vars.find(std::string_view(s).substr(i + 1, e - i - 1));
            if (it == vars.end()) fail(where, "unknown level value \"" + s.substr(i, e - i) + "\"");
            // Texts go in bare, as dump() would put quotes around them; it serves values such as
            // 0.5 or true.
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

bool wholeNumber(const Json& j, int lo, int hi, int& out) {
    if (!j.is_number_integer()) return false;
    // An unsigned number above what int64_t holds is above every int.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
    // Without the test above, 18446744073709551615 would turn into -1 here and might pass as in
    // range.
    const int64_t n = j.get<int64_t>();
    if (n < lo || n > hi) return false;
    out = int(n);
    return true;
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

// Absent keys pass: the caller must ask for the ones it needs. A key too many is reported at its
// own path.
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
