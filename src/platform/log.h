// The platform log: information and error lines, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zubo {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    void info(const std::string& text);
    void error(const std::string& text);

    // Lines written so far (kept for tests and the headless dump; bounded).
    // Only the newest 10000 or so are kept.
    const std::vector<LogLine>& lines() const { return lines_; }
    // Whether any kept line, of either level, is exactly `text` (whole line, case-sensitive).
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

    // Where lines also go as they are written (the desktop host prints them).
    void setSink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

private:
    void add(LogLevel level, const std::string& text);
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
};

}  // namespace zubo
