#include "platform/text_layout.h"

#include <algorithm>
#include <map>

#include "platform/media.h"

namespace zubo {

namespace {

std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t to = s.find(at, from);
        parts.push_back(s.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return parts;
        from = to + 1;
    }
}

// Greedy wrapping at spaces to `maxWidth` (0: no limit); a word wider than
// the limit keeps a line of its own.
template <class Width>
std::vector<std::string> wrap(const std::vector<std::string>& paragraphs, float maxWidth, Width& width) {
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        std::string line;
        for (const std::string& word : split(p, ' ')) {
            if (word.empty()) continue;  // runs of spaces count as one
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string longer = line + " " + word;
            if (maxWidth <= 0 || width(longer) <= maxWidth) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = word;
            }
        }
        lines.push_back(std::move(line));  // an empty paragraph is an empty line
    }
    return lines;
}

}  // namespace

TextLayout layOutText(const std::string& text, float fontSize, Vec2 box, bool rightToLeft, TextMeasure& measure) {
    TextLayout out;
    out.fontSize = fontSize;
    if (text.empty() || fontSize <= 0) return out;
    std::string clean = text;
    clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
    const std::vector<std::string> paragraphs = split(clean, '\n');

    // Widths are measured once, at the full size; a smaller size wraps as the
    // full size does in a box as much wider.
    std::map<std::string, float> widths;
    auto width = [&](const std::string& s) {
        auto it = widths.find(s);
        if (it == widths.end()) it = widths.emplace(s, measure.lineWidth(s, fontSize, rightToLeft)).first;
        return it->second;
    };
    const float slack = 0.5f;  // rounding of the fonts' advances
    for (int step = 0;; ++step) {
        const float f = std::max(kSmallestShrink, 1.0f - 0.02f * float(step));
        const float maxWidth = box.x > 0 ? box.x / f : 0;
        out.lines = wrap(paragraphs, maxWidth, width);
        float widest = 0;
        for (const std::string& l : out.lines) widest = std::max(widest, width(l));
        out.fontSize = fontSize * f;
        out.width = widest * f;
        out.height = out.fontSize * (1 + kLinePitch * float(out.lines.size() - 1));
        out.fits = (box.x <= 0 || out.width <= box.x + slack) && (box.y <= 0 || out.height <= box.y + slack);
        if (out.fits || f <= kSmallestShrink) return out;
    }
}

TextLayout layOutText(const TextLabel& label, TextMeasure& measure) {
    return layOutText(label.text, label.fontSize, label.size, label.rightToLeft, measure);
}

}  // namespace zubo
