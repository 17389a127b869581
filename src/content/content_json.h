// JSON files of the content folder and their conversion to engine Values.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "content/content_error.h"
#include "platform/registry.h"

namespace zubo::content {

using Json = nlohmann::ordered_json;

// Reads and parses `root`/`file`; a missing file or a syntax error throws a
// ContentError naming the file (and the line and column of the syntax error).
// A name that leads outside the content folder is a fault at `namedAt`, the
// field that named the file (the file itself when not given).
Json readJsonFile(const std::string& root, const std::string& file, const Origin* namedAt = nullptr);
Json parseJson(const std::string& text, const std::string& file);

// Objects become Maps in key order, numbers doubles; texts stay texts (the
// scene reader turns "@..." references into objects where a field holds them).
Value toValue(const Json& j);

// Level values in texts: a text that is all "$name" becomes that value, a
// "$name" inside a longer text is replaced by the value's text. A text without
// "$" stays as it is. An unknown name is a fault at `where`.
Json substituteText(const std::string& s, const Json& vars, const Origin& where);
// Reports the first unknown "$name" in `j`, in document order, as substituting
// it would, without building anything.
void checkLevelValues(const Json& j, const Json& vars, const Origin& where);
// `j` as substitution makes it: a "$" text is replaced (in `tmp`) and what
// replaced it takes no further values, so `vars` becomes null for it.
inline const Json& withValues(const Json& j, const Json*& vars, Json& tmp) {
    if (vars && j.is_string() && j.get_ref<const std::string&>().find('$') != std::string::npos) {
        tmp = substituteText(j.get_ref<const std::string&>(), *vars, Origin{});
        vars = nullptr;
        return tmp;
    }
    return j;
}
// toValue of `j` with its level values put in (none when `vars` is null).
Value toValue(const Json& j, const Json* vars);

// The file that `file`, named at `where`, stands for inside the content folder
// `root` (platform/content_path.h); anything leading outside is a fault there.
std::string contentFile(const std::string& root, const std::string& file, const Origin& where);

// `j` as a whole number from `lo` to `hi` into `out`; false for anything else
// (a fraction, a text, a number beyond the range).
bool wholeNumber(const Json& j, int lo, int hi, int& out);

// "a number", "a text", "an object"... for messages.
std::string kindOf(const Json& j);

// Checks that `j` is an object whose keys are all in `keys`.
void expectKeys(const Json& j, const Origin& where, std::initializer_list<const char*> keys, const char* what);

}  // namespace zubo::content
