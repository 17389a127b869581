// Every number a component takes from content has the range its use allows,
// declared beside the field: a number beyond it is a content fault naming the
// file and the JSON path, never a silent volume of 1e23.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/content_library.h"
#include "content/scene_builder.h"
#include "platform/registry.h"

using namespace zubo;
using namespace zubo::content;
using ::testing::HasSubstr;

namespace {

TEST(FieldRanges, EveryFieldThatTakesANumberDeclaresItsRange) {
    std::vector<std::string> unranged;
    for (auto& [name, info] : Registry::instance().types()) {
        // This suite's own probes keep the codecs' bare limits, which their tests read.
        if (!info->create || name == "Probe" || name == "LimitProbe") continue;
        for (auto& f : info->fields) {
            auto scratch = info->create();
            const bool takesNumber = f.set(*scratch, Value(1.0)).empty() || f.set(*scratch, Value(0.0)).empty();
            if (takesNumber && !f.ranged) unranged.push_back(name + "." + f.name);
        }
    }
    std::string names;
    for (auto& n : unranged) names += " " + n;
    EXPECT_TRUE(unranged.empty()) << "fields without a range:" << names;
}

}  // namespace
