// A fault in a content file: which file, where in it (a JSON pointer such as
// "/objects/2/components/0/color") and what was expected there.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zubo::content {

struct Origin {
    std::string file;  // relative to the content folder
    std::string path;  // JSON pointer; "" is the whole file
    Origin at(const std::string& key) const { return {file, path + "/" + key}; }
    Origin at(size_t index) const { return {file, path + "/" + std::to_string(index)}; }
    std::string text() const { return file + ": " + (path.empty() ? "/" : path); }
};

struct Problem {
    Origin where;
    std::string message;
    // A problem of the whole content folder has no file.
    std::string text() const { return where.file.empty() ? message : where.text() + ": " + message; }
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(Problem p) : std::runtime_error(p.text()), problems_{std::move(p)} {}
    explicit ContentError(std::vector<Problem> ps)
        : std::runtime_error(join(ps)), problems_(std::move(ps)) {}
    const std::vector<Problem>& problems() const { return problems_; }

private:
    static std::string join(const std::vector<Problem>& ps) {
        std::string s;
        for (const auto& p : ps) s += (s.empty() ? "" : "; ") + p.text();
        return s;
    }
    std::vector<Problem> problems_;
};

[[noreturn]] inline void fail(const Origin& where, const std::string& message) {
    throw ContentError(Problem{where, message});
}

}  // namespace zubo::content
