// Reading skeleton and atlas files: a malformed or missing file gives an
// empty node and one clear log line; an empty node answers every call; a
// region the atlas lacks is only a warning; meshes load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTest.h"

namespace quorvane {
namespace {

// Tests that load skeleton JSON and atlas files through SkeletonNode::create, mostly from edited
// copies of the two-bone fixture written into the temporary "case" folder. Each malformed pair
// must still give a non-null node that is empty, with exactly one error line naming the JSON file
// and the reason. Missing files, a region the atlas lacks and a mesh attachment each get their own
// test. SkeletonLogCapture counts only what is logged while it lives, so each check counts the
// lines of its own loads.
class SkeletonFileTest : public SkeletonTest {
protected:
    // The fixture with one piece of its text replaced.
    static std::string edited(const std::string& text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        // A piece not found fails the test and the text comes back unchanged, so a case whose
        // fixture text has moved shows up as a failure rather than as a load of the untouched
        // file.
        EXPECT_NE(at, std::string::npos) << from;
        std::string result = text;
        if (at != std::string::npos) {
            result.replace(at, from.size(), to);
        }
        return result;
    }

    std::shared_ptr<SkeletonNode> load(const std::string& json, const std::string& atlas)
    {
        // Both files go to the same folder under the fixture's names, replacing what an earlier
        // call wrote; the cache reads rewritten files anew, so each call loads the text it is
        // given.
        const std::string jsonPath = writeFile("case/two_bones.json", json);
        const std::string atlasPath = writeFile("case/two_bones.atlas", atlas);
        return SkeletonNode::create(jsonPath, atlasPath);
    }

    // Passes the format and version checks and is left open, so a case appends its own top-level
    // fields and the closing brace.
    static constexpr const char* kMinimal = R"({"format": "quorvane-skeleton", "version": 1, )";
};

struct BrokenCase {
    // Names the case in the trace; reason below is a piece that the single log line must contain.
    const char* what;
    std::string json;
    std::string atlas;
    const char* reason;
};

TEST_F(SkeletonFileTest, AMalformedFileGivesAnEmptyNodeAndOneLogLine)
{
    const std::string json = readFixture("two_bones.json");
    const std::string atlas = readFixture("two_bones.atlas");
    const std::string minimal = kMinimal;
    // Reasons give zero-based paths into the file: the arm at (20, 40) is the second bone, so
    // moving its x to 1e9 is reported as bones[1].x. Atlas faults are still reported against the
    // skeleton being loaded.
    const std::vector<BrokenCase> cases = {
        {"not JSON", "{\"format\": ", atlas, "it is not valid JSON"},
        {"a list at the top", "[]", atlas, "the file is not an object"},
        {"another format", edited(json, "\"quorvane-skeleton\"", "\"other\""), atlas,
         "format is not \"quorvane-skeleton\""},
        {"another version", edited(json, "\"version\": 1", "\"version\": 2"), atlas, "version is not 1"},
        {"bones not a list", minimal + R"("bones": {}})", atlas, "bones is not a list"},
        {"a bone without a name", minimal + R"("bones": [{"name": 5}]})", atlas, "bones[0].name is not a name"},
        {"a number out of range", edited(json, "\"x\": 20, \"y\": 40", "\"x\": 1e9, \"y\": 40"), atlas,
         "bones[1].x is out of range"},
        {"a parent listed later", edited(json, "\"parent\": \"body\"", "\"parent\": \"hand\""), atlas,
         "bones[1].parent \"hand\" is not an earlier bone"},
        {"a slot on no bone", edited(json, "\"bone\": \"arm\", \"attachment\"", "\"bone\": \"leg\", \"attachment\""),
         atlas, "slots[1].bone \"leg\" is not a bone"},
        {"a setup attachment no skin has", edited(json, "\"attachment\": \"arm\"}", "\"attachment\": \"claw\"}"), atlas,
         "slots[1].attachment \"claw\" is not an attachment of the slot \"arm\""},
        {"an attachment for no slot",
         edited(json, "{\"slot\": \"arm\", \"name\": \"arm_alt\"", "{\"slot\": \"tail\", \"name\": \"arm_alt\""), atlas,
         "skins[0].attachments[2].slot \"tail\" is not a slot"},
        {"keys out of order", edited(json, "{\"time\": 0.5, \"angle\": 90}", "{\"time\": 1.2, \"angle\": 90}"), atlas,
         "animations[0].bones[0].rotate[2].time comes before the key before it"},
        {"an unknown event", edited(json, "\"name\": \"impact\"}]}", "\"name\": \"boom\"}]}"), atlas,
         "animations[0].events[1].name \"boom\" is not an event"},
        {"a duration shorter than the keys", edited(json, "\"duration\": 1.0", "\"duration\": 0.4"), atlas,
         "animations[1].duration is shorter than the animation's last key"},
        {"a bad colour", edited(json, "\"#ff000000\"", "\"#ff00\""), atlas,
         "animations[0].slots[1].color[1].color is not a colour"},
        {"a mesh triangle past its vertices",
         minimal + R"("bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}], "skins": [{"name": "default",
            "attachments": [{"slot": "s", "name": "arm", "type": "mesh", "vertices": [0, 0, 1, 0, 0, 1],
            "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 7]}]}]})",
         atlas, "skins[0].attachments[0].triangles[2] is not the index of a vertex"},
        {"an atlas without its header", json, edited(atlas, "quorvane-atlas 1", ""),
         "does not start with \"quorvane-atlas 1\""},
        {"a region outside its page", json, edited(atlas, "region 80 10 30 10", "region 110 10 30 10"),
         "line 7: the region lies outside its page"},
        {"a page outside the atlas's folder", json, edited(atlas, "two_bones.png", "../two_bones.png"),
         "a page names a plain file"},
        {"a region before any page", json, edited(atlas, "page 128 64 two_bones.png", ""),
         "a region comes before any page"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.what);
        // A fresh capture for each case, so the count of one case never includes the lines of
        // another.
        SkeletonLogCapture log;
        auto node = load(broken.json, broken.atlas);
        // A failed load never gives a null node, only an empty one that callers can use as usual.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isEmpty());
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        // rfind at position 0 is a prefix test: the line starts with the level "error" and the
        // fixed message.
        EXPECT_EQ(lines[0].rfind("error Cannot load the skeleton \"", 0), 0u) << lines[0];
        // Atlas cases need this too: the line names the JSON file even when the atlas is at fault.
        EXPECT_NE(lines[0].find("two_bones.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(broken.reason), std::string::npos) << lines[0];
    }
}

TEST_F(SkeletonFileTest, MissingFilesGiveAnEmptyNodeThatAnswersEveryCall)
{
    SkeletonLogCapture log;
    auto missingAtlas = SkeletonNode::create(fixture("two_bones.json"), fixture("nowhere.atlas"));
    auto missingSkeleton = SkeletonNode::create("nobody/nobody.json", fixture("two_bones.atlas"));
    // One line per failed create, in call order, so lines[0] is the missing atlas and lines[1] the
    // missing skeleton.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("the atlas file is missing"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("\"nobody/nobody.json\""), std::string::npos);
    EXPECT_NE(log.lines()[1].find("the skeleton file is missing"), std::string::npos);

    auto node = missingSkeleton;
    EXPECT_TRUE(node->isEmpty());
    scene->addChild(node);
    node->setPosition(Point{10, 20});
    int completions = 0;
    node->setCompleteListener([&](int) { ++completions; });
    // Each call on an empty node answers false, yet the tracks still run, so the listener counts
    // completions below.
    EXPECT_FALSE(node->setAnimation(0, "idle", true));
    EXPECT_FALSE(node->setAnimation(7, "death", false));
    EXPECT_FALSE(node->setSkin("blue"));
    EXPECT_FALSE(node->setAttachment("head", "happy"));
    node->setToSetupPose();
    node->setFlipX(true);
    node->updateWorldTransform();
    // 0.1 s at 1/30 s per frame is three frames, hence three completions of the looping track 0.
    step(0.1);
    // Each looping frame of nothing ends a loop; the one-shot ends once.
    EXPECT_EQ(completions, 3 + 1);
    // An empty node's box is a zero-size rectangle at the node's position.
    EXPECT_EQ(node->boundingBox(), (Rect{10, 20, 0, 0}));
    // Nothing beyond the two load failures was logged.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SkeletonFileTest, ARegionTheAtlasLacksIsAWarningNotAFailure)
{
    const std::string json = readFixture("two_bones.json");
    // Only the arm_alt region line is removed; the skeleton still names it.
    const std::string atlas = edited(readFixture("two_bones.atlas"), "region 80 10 30 10 arm_alt", "");
    SkeletonLogCapture log;
    auto node = load(json, atlas);
    EXPECT_FALSE(node->isEmpty());
    ASSERT_EQ(log.lines().size(), 1u);
    // The warning keeps the level prefix and names the missing region, and the node still loads.
    EXPECT_EQ(log.lines()[0].rfind("warning", 0), 0u);
    EXPECT_NE(log.lines()[0].find("\"arm_alt\""), std::string::npos);
    // Without a size from the atlas it is a point at its place (35, 40) and draws nothing.
    EXPECT_TRUE(node->setAttachment("arm", "arm_alt"));
    // Slot 1 is the arm; its attachment exists but carries no region index.
    EXPECT_FALSE(node->getSkeleton().getSlots()[1].getAttachment()->region.has_value());
    EXPECT_DOUBLE_EQ(node->boundingBox().getMaxX(), 35.0);
}

TEST_F(SkeletonFileTest, MeshAttachmentsFollowTheirBoneAndMapIntoTheirRegion)
{
    // The mesh borrows the atlas region "body" rather than a region of its own name.
    const std::string json = std::string(kMinimal) + R"(
        "bones": [{"name": "root"}, {"name": "tail", "parent": "root", "x": 100, "rotation": 90}],
        "slots": [{"name": "tail", "bone": "tail", "attachment": "tail"}],
        "skins": [{"name": "default", "attachments": [{"slot": "tail", "name": "tail", "type": "mesh", "region": "body",
          "vertices": [0, 0, 60, 0, 0, 20], "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2]}]}]})";
    auto node = load(json, readFixture("two_bones.atlas"));
    ASSERT_FALSE(node->isEmpty());
    // Turned up by the bone: x from 80 to 100, y from 0 to 60.
    const Rect box = node->boundingBox();
    // The tail bone at x = 100 turned 90 degrees maps (x, y) to (100 − y, x): (0, 0) to (100, 0),
    // (60, 0) to (100, 60), (0, 20) to (80, 0).
    EXPECT_NEAR(box.getMinX(), 80.0, 1e-9);
    EXPECT_NEAR(box.getMaxX(), 100.0, 1e-9);
    EXPECT_NEAR(box.getMaxY(), 60.0, 1e-9);
    // The region "body" is 40 x 60 at the page's top left (128 x 64).
    const Attachment* tail = node->getSkeleton().getSlots()[0].getAttachment();
    ASSERT_NE(tail, nullptr);
    // Each uv is scaled into the region: u by 40/128 and v by 60/64, so (1, 1) becomes (40/128,
    // 60/64) and (0, 0) stays at the page corner.
    EXPECT_EQ(tail->uvs, (std::vector<double>{0, 60.0 / 64, 40.0 / 128, 60.0 / 64, 0, 0}));
}

} // namespace
} // namespace quorvane
