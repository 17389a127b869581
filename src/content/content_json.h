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
Json readJsonFile(const std::string& root, const std::string& file);
Json parseJson(const std::string& text, const std::string& file);

// Objects become Maps in key order, numbers doubles; texts stay texts (the
// scene reader turns "@..." references into objects where a field holds them).
Value toValue(const Json& j);

// "a number", "a text", "an object"... for messages.
std::string kindOf(const Json& j);

// Checks that `j` is an object whose keys are all in `keys`.
void expectKeys(const Json& j, const Origin& where, std::initializer_list<const char*> keys, const char* what);

}  // namespace zubo::content
