// The generator's levels are real levels: each file it writes, put in the
// place of a built-in level of its model, passes the whole content check
// (read, built, proven in its par and its line won in the game).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "real_content.h"
#include "tools/content_check.h"
#include "tools/level_generator.h"

using namespace zubo;
namespace fs = std::filesystem;

TEST(LevelGenerator, WritesLevelsThatPassTheCheck) {
    struct Case {
        std::vector<std::string> words;
        const char* replaces;  // a built-in level of the same model
    };
    const std::vector<Case> cases = {
        {{"model=ray", "size=8x7", "characters=2", "pieces=spikes,ice,switches,inverter", "seed=11", "min-par=6",
          "steps=150"},
         "levels/chapter1/level01.json"},
        {{"model=grid", "size=8x7", "characters=2", "pieces=holes,ice,buttons", "seed=12", "min-par=6", "steps=150"},
         "levels/chapter2/level23.json"},
    };
    const fs::path root = fs::temp_directory_path() / ("zubo-generate-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(root);
        tools::GeneratorOptions o;
        std::string error;
        std::vector<std::string> words = c.words;
        words.push_back("count=1");
        words.push_back("out=" + (root / "out").string());
        ASSERT_TRUE(tools::parseGeneratorWords(words, o, error)) << error;
        auto levels = tools::generateLevels(e2e::library(), o);
        ASSERT_EQ(levels.size(), 1u) << c.words[0];
        const tools::GeneratedLevel& g = levels[0];
        EXPECT_GE(g.figures.par, 6);
        EXPECT_LE(g.figures.par, 20);
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(g.file));
        EXPECT_EQ(doc["par"], g.figures.par);
        EXPECT_EQ(doc["solution"].size(), size_t(g.figures.par));
        EXPECT_NE(doc["about"].get<std::string>().find(g.reportLine), std::string::npos) << "the report line goes with it";

        // Only that level is listed: the checker's run on all of the content
        // is a test of its own.
        ASSERT_TRUE(e2e::copyContentWithOnlyLevel(root / "content", c.replaces));
        fs::copy_file(g.file, root / "content" / c.replaces, fs::copy_options::overwrite_existing);
        content::ContentLibrary lib((root / "content").string());
        lib.load();
        for (auto& p : tools::checkContent(lib)) ADD_FAILURE() << c.words[0] << ": " << p;
    }
    fs::remove_all(root);
}

TEST(LevelGenerator, NamesAWrongWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"size=3x9", "--generate: size=3x9: the size is WxH, each 4 to 16 tiles with the outer walls"},
        {"pieces=ice,lava", "--generate: pieces=ice,lava: no piece \"lava\""},
        {"model=cube", "--generate: model=cube: the model is ray or grid"},
        {"colour=red", "--generate: colour=red: unknown; the words are model=ray|grid"},
        {"max-random=2", "--generate: max-random=2: a share from 0 to 1"},
        {"seed", "--generate: seed: expected key=value"},
    };
    for (auto& [word, expected] : cases) {
        tools::GeneratorOptions o;
        std::string error;
        EXPECT_FALSE(tools::parseGeneratorWords({word}, o, error)) << word;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
    tools::GeneratorOptions o;
    std::string error;
    EXPECT_FALSE(tools::parseGeneratorWords({"model=grid", "pieces=inverter"}, o, error));
    EXPECT_EQ(error, "--generate: the inverter is a ray piece");
}
