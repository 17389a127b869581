#include "platform/log.h"

#include <algorithm>

namespace zubo {

namespace {
// Enough for any test or headless dump; a long run must not grow without end.
constexpr size_t kMaxLines = 10000;
}  // namespace

void Log::info(const std::string& text) { add(LogLevel::Info, text); }
void Log::error(const std::string& text) { add(LogLevel::Error, text); }

bool Log::contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void Log::add(LogLevel level, const std::string& text) {
    if (lines_.size() >= kMaxLines) {
        // Drop a tenth at once so trimming stays cheap per line.
        lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 10);
    }
    lines_.push_back({level, text});
    if (sink_) sink_(lines_.back());
}

}  // namespace zubo
