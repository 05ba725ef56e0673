// Tile maps read from TMX: tiles, object groups and bad files.
#include <gtest/gtest.h>

#include "platform/engine/TMXTiledMap.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class TileMapTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Two 8x8 tiles side by side: red (id 1) and green (id 2).
        Image tiles(16, 8, Color::red());
        // Only columns 8 to 15 are repainted, so the left half stays red. With firstgid 1, gid 1
        // is the red tile and gid 2 the green one, which the frame checks below rely on.
        for (int y = 0; y < 8; ++y) {
            for (int x = 8; x < 16; ++x) {
                tiles.setPixel(x, y, Color::green());
            }
        }
        // Every map loads tiles.png through its tileset, so a failed save stops the test here
        // rather than as a load error later.
        ASSERT_TRUE(tiles.savePng(temporaryDirectory() / "tiles.png"));
    }

    // Puts data inside the ground layer and extra just before the closing map tag. The map is 3 by
    // 2 tiles of 8 pixels, so 24 by 16 pixels. Its world property holds an escaped ampersand that
    // the parser must turn back into a plain one.
    std::string mapXml(const std::string& data, const std::string& extra = "") const
    {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a small world map -->
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
 <properties><property name="world" value="dovu &amp; friends"/></properties>
 <tileset firstgid="1" name="ground" tilewidth="8" tileheight="8">
  <image source="tiles.png" width="16" height="8"/>
 </tileset>
 <layer name="ground" width="3" height="2">)"
            + data + R"(</layer>
 <objectgroup name="Zazorare">
  <object name="ruveduz" x="4" y="2" width="0" height="0">
   <properties><property name="state" value="2"/><property name="isFlipped" value="1"/></properties>
  </object>
  <object name="origin" x="1" y="15"/>
  <object name="step1" x="5" y="10"/>
  <object name="step2" x="6" y="11"/>
 </objectgroup>)"
            + extra + "\n</map>\n";
    }

    std::string directory() const { return temporaryDirectory().string(); }
};

TEST_F(TileMapTest, ReadsLayersObjectsAndPropertiesAndDrawsTheTiles)
{
    std::string error;
    // Ids are row-major: row 0 is 1, 2, 0 and row 1 is 2, 1, 2. The comma ending the first row is
    // followed only by a line break.
    auto map = TMXTiledMap::createWithXml(mapXml(R"(<data encoding="csv">
1,2,0,
2,1,2</data>)"),
                                          directory(), error);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(map->getMapSize(), (Size{3, 2}));
    EXPECT_EQ(map->getContentSize(), (Size{24, 16}));
    EXPECT_EQ(map->getProperties().at("world"), "dovu & friends");
    auto layer = map->layerNamed("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->getChildren().front(), layer);
    // tileGidAt takes column, then row. (1, 0) is the second id of row 0, which is 2, and (2, 0)
    // is the empty cell 0. (5, 5) lies outside the 3 by 2 grid and also reads 0.
    EXPECT_EQ(layer->tileGidAt(1, 0), 2u);
    EXPECT_EQ(layer->tileGidAt(2, 0), 0u);
    EXPECT_EQ(layer->tileGidAt(5, 5), 0u);
    EXPECT_DOUBLE_EQ(layer->getTileset()->contentScale, 1.0);

    const TMXObjectGroup* group = map->objectGroupNamed("Zazorare");
    ASSERT_NE(group, nullptr);
    // Objects keep their order in the file, so index 2 is the third object.
    ASSERT_EQ(group->getObjects().size(), 4u);
    EXPECT_EQ(group->getObjects()[2].name, "step1");
    const auto* ruveduz = group->objectNamed("ruveduz");
    ASSERT_NE(ruveduz, nullptr);
    EXPECT_EQ(ruveduz->numberProperty("state"), 2.0);
    EXPECT_EQ(ruveduz->numberProperty("isFlipped"), 1.0);
    // numberProperty also answers for the object's place, with y counted up from the map's bottom
    // edge rather than down from the top as written in the file.
    EXPECT_EQ(ruveduz->numberProperty("x"), 4.0);
    EXPECT_EQ(ruveduz->numberProperty("y"), 14.0); // 16 high, 2 down from the top
    EXPECT_FALSE(ruveduz->numberProperty("missing"));
    EXPECT_EQ(map->objectGroupNamed("Hypno"), nullptr);

    auto backend = HeadlessBackend::create(1024, 768);
    director().setBackend(backend);
    auto scene = runScene();
    // At scale 10 each 8-pixel tile draws as 80 by 80, so the map covers x 0..240 and y 0..160 of
    // the 1024 by 768 screen.
    map->setScale(10);
    scene->addChild(map);
    step(kFrame);
    auto frame = backend->captureFrame();
    ASSERT_TRUE(frame);
    // Row 0 of the file is the top row: on screen y 80..160; row 1 is y 0..80.
    EXPECT_EQ(frame->getPixel(40, 767 - 120), Color::red());
    EXPECT_EQ(frame->getPixel(120, 767 - 120), Color::green());
    EXPECT_EQ(frame->getPixel(40, 767 - 40), Color::green());
    // x 200 is column 2 of row 0, the empty cell, where nothing is drawn.
    EXPECT_EQ(frame->getPixel(200, 767 - 120), Color::black());
}

TEST_F(TileMapTest, OtherTileEncodingsGiveTheSameTiles)
{
    std::string error;
    // Ids 1, 2, 0, 2, 1, 2 as little-endian 32-bit words.
    auto base64 = TMXTiledMap::createWithXml(
        mapXml(R"(<data encoding="base64">AQAAAAIAAAAAAAAAAgAAAAEAAAACAAAA</data>)"), directory(), error);
    ASSERT_NE(base64, nullptr) << error;
    // A tile element with no gid attribute stands for the empty cell 0.
    auto xml = TMXTiledMap::createWithXml(
        mapXml(R"(<data><tile gid="1"/><tile gid="2"/><tile/><tile gid="2"/><tile gid="1"/><tile gid="2"/></data>)"),
        directory(), error);
    ASSERT_NE(xml, nullptr) << error;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            // Compares every cell of the two decodings with each other. The check after the loop
            // pins one cell to a known id, so the two can't agree by both being wrong.
            EXPECT_EQ(base64->layerNamed("ground")->tileGidAt(column, row),
                      xml->layerNamed("ground")->tileGidAt(column, row));
        }
    }
    EXPECT_EQ(xml->layerNamed("ground")->tileGidAt(0, 1), 2u);
}

TEST_F(TileMapTest, MalformedMapsAreRefusedWithAReason)
{
    // Each case must be refused: too few ids for six cells, a non-numeric id, zlib compression, a
    // character outside base64, XML that never closes, a root that is not map, and a 100000 by
    // 100000 map. Also refused are a map without a tile size, and sizes, spacing, margins, ids or
    // places that are too large, negative or not numbers.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"too few tiles", mapXml(R"(<data encoding="csv">1,2,3</data>)")},
        {"a bad id", mapXml(R"(<data encoding="csv">1,2,x,1,1,1</data>)")},
        {"compressed", mapXml(R"(<data encoding="base64" compression="zlib">eJw=</data>)")},
        {"broken base64", mapXml(R"(<data encoding="base64">AQA*</data>)")},
        {"unclosed element", "<map width='1' height='1' tilewidth='8' tileheight='8'><layer>"},
        {"not a map", "<world/>"},
        {"huge", "<map width='100000' height='100000' tilewidth='8' tileheight='8'/>"},
        {"no tile size", "<map width='1' height='1'/>"},
        // Sizes and ids beyond what an int or a tile id holds, which must
        // not be cast.
        {"a layer 1e300 wide",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<layer width='1e300' height='0'/></map>"},
        {"a layer -3e9 high",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<layer width='0' height='-3e9'/></map>"},
        {"a tile set spaced 1e300",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<tileset firstgid='1' tilewidth='8' tileheight='8' spacing='1e300'/></map>"},
        {"a margin not a number",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<tileset firstgid='1' tilewidth='8' tileheight='8' margin='wide'/></map>"},
        {"a tile id past 32 bits",
         mapXml(R"(<data><tile gid="1"/><tile gid="1"/><tile gid="1"/><tile gid="1"/>)"
                R"(<tile gid="1"/><tile gid="5e9"/></data>)")},
        {"tiles 1e300 wide", "<map width='1e300' height='0' tilewidth='1e300' tileheight='8'/>"},
        {"a tile set of tiles 1e300 high",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<tileset firstgid='1' tilewidth='8' tileheight='1e300'/></map>"},
        {"an object whose place overflows",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<objectgroup><object y='-1.7e308' height='-1.7e308'/></objectgroup></map>"},
        {"an object placed at 'left'",
         "<map width='1' height='1' tilewidth='8' tileheight='8'>"
         "<objectgroup><object x='left'/></objectgroup></map>"},
        {"a negative tile id",
         mapXml(R"(<data><tile gid="1"/><tile gid="1"/><tile gid="1"/><tile gid="1"/>)"
                R"(<tile gid="1"/><tile gid="-1"/></data>)")},
    };
    for (const auto& [name, xml] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        // Refusal means both a null map and a non-empty reason; SCOPED_TRACE names the failing
        // case.
        EXPECT_EQ(TMXTiledMap::createWithXml(xml, directory(), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // Loading from a file path where no map exists also gives null.
    EXPECT_EQ(TMXTiledMap::create("Assets/image/quorvane/nowhere/map/map.tmx"), nullptr);
}

} // namespace
} // namespace quorvane
