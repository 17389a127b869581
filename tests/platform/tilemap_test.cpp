/*
 * Checks how a tile map turns rows of text into cells, reports its bounds and hands out blocks of
 * tiles. Each test builds a map in a harness scene and then fills it through the registered "rows"
 * field or with setTile, so both ways in are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/tilemap.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

class TileMapTest : public ::testing::Test {
protected:
    TileMap& make(Vec3 at = {}) {
        h.scene([at](Engine& e) {
            auto& o = e.create("Floor");
            o.transform().setPosition(at);
            o.add<TileMap>();
        });
        // The scene owns the map; the reference is good only while the harness keeps that scene.
        return *h.object("Floor").get<TileMap>();
    }
    std::string setRows(TileMap& map, Value rows) {
        // Returns the field's error text, which is empty when the value was accepted.
        return Registry::instance().find("TileMap")->field("rows")->set(map, rows);
    }
    Harness h;
};

TEST_F(TileMapTest, RowsReadTopFirstAndBlockRunsXFastest) {
    TileMap& map = make();
    ASSERT_EQ(setRows(map, Value::List{"#.#", "## "}), "");
    // Bottom row is y = 0: (0,0) (1,0); the top row holds (0,1) and (2,1).
    CellBounds b = map.cellBounds();
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.sizeX, 3);
    EXPECT_EQ(b.sizeY, 2);
    EXPECT_EQ(b.sizeZ, 1);
    EXPECT_EQ(map.tilesBlock(b), (std::vector<int>{1, 1, 0, 1, 0, 1}));

    // A box wider than the map is padded with holes.
    EXPECT_EQ(map.tilesBlock({-1, 0, 0, 5, 1, 1}), (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_TRUE(map.tilesBlock({0, 0, 0, 0, 3, 1}).empty());

    // Setting rows again replaces the map, it does not add to it.
    ASSERT_EQ(setRows(map, Value::List{"x"}), "");
    EXPECT_EQ(map.tiles().size(), 1u);
    EXPECT_TRUE(map.hasTile(0, 0));
}

TEST_F(TileMapTest, BoundsFollowTilesAnywhere) {
    TileMap& map = make({10, 5, 0});
    EXPECT_EQ(map.cellBounds().sizeX, 0);
    EXPECT_TRUE(map.tilesBlock(map.cellBounds()).empty());
    map.setTile(-2, 3);
    map.setTile(1, 4, 7);
    map.setTile(0, 3, 0);  // tile 0 is none
    CellBounds b = map.cellBounds();
    EXPECT_EQ(b.x, -2);
    EXPECT_EQ(b.y, 3);
    EXPECT_EQ(b.sizeX, 4);
    EXPECT_EQ(b.sizeY, 2);
    // Four cells for y = 3, from x = -2 to 1, then four for y = 4 that end in the 7.
    EXPECT_EQ(map.tilesBlock(b), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 7}));
    // The object's position is added to the cell: 10 - 2 = 8 and 5 + 3 = 8, with no half-cell
    // offset.
    EXPECT_EQ(map.cellCentre(-2, 3), Vec2(8, 8));
    map.clearTile(-2, 3);
    EXPECT_EQ(map.cellBounds().x, 1);
}

TEST_F(TileMapTest, RowsFieldRejectsWhatIsNotText) {
    TileMap& map = make();
    map.setTile(4, 4);
    EXPECT_NE(setRows(map, Value("###")), "");
    // The first entry is valid, so this also shows that nothing is applied before the whole list
    // has passed.
    EXPECT_NE(setRows(map, Value::List{"##", 3}), "");
    EXPECT_TRUE(map.hasTile(4, 4));  // a bad value leaves the map as it was

    ASSERT_EQ(setRows(map, Value::List{".#", "#."}), "");
    Value back = Registry::instance().find("TileMap")->field("rows")->get(map);
    auto* rows = back.as<Value::List>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(*(*rows)[0].as<std::string>(), ".#");
    EXPECT_EQ(*(*rows)[1].as<std::string>(), "#.");
}

}  // namespace
