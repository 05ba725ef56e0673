// One support address: the home screen's contact line and the Support page
// both name the deployment's, as the game wires them at start-up, and a long
// address keeps the line between the corner buttons on both devices. On the
// Support page any address an address can be (up to 254 characters) reads
// whole, inside the card's padding, above the buttons, at a readable size.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ScreenCensus.h"
#include "parents/DeploymentSettings.h"
#include "parents/FeedbackParentView.h"
#include "parents/ParentScene.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/FileLocations.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane::supportaddress {
namespace {

class SupportAddressTest : public ScreenCensus {
protected:
    void SetUp() override
    {
        ScreenCensus::SetUp();
        DeploymentSettings::resetForTesting();
    }

    void TearDown() override
    {
        DeploymentSettings::resetForTesting();
        ScreenCensus::TearDown();
    }

    static void deploy(const std::string& supportAddress)
    {
        std::ofstream(FileLocations::documentsDirectory() / DeploymentSettings::kDataFolderFile) << nlohmann::json{
            {"queueEndpoint", "http://127.0.0.1:9"},
            {"queueAccount", "1"},
            {"groupingId", "1"},
            {"supportAddress", supportAddress},
            {"unsubscribeListId", "list"}}.dump();
        DeploymentSettings::resetForTesting();
    }

    template <class T>
    static std::shared_ptr<T> find(const std::shared_ptr<Node>& node)
    {
        if (auto found = std::dynamic_pointer_cast<T>(node)) {
            return found;
        }
        for (const auto& child : node->getChildren()) {
            if (auto found = find<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // A node's content box on the screen.
    static Rect onScreen(const Node& node)
    {
        const Point low = node.convertToWorldSpace(Point{0.0, 0.0});
        const Point high = node.convertToWorldSpace(Point{node.getContentSize().width, node.getContentSize().height});
        return Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y)};
    }
};

// Addresses of 25, 34 and 254 characters (the longest an address can be).
const std::string kAddress25 = "family.help@numblewick.io";
const std::string kAddress34 = "parents.support@numblewick.example";
const std::string kAddress254 = "parents.and.teachers.support.desk.for.numblewick.reports@mail.numblewick-learning-"
                                "services-region00.numblewick-learning-services-region01.numblewick-learning-"
                                "services-region02.numblewick-learning-services-region03.numblewick-learning-"
                                "services-xxxregion04";
// As long, in the widest letters, with the longest parts a name may have.
const std::string kWideAddress254 =
    std::string(64, 'W') + "@" + std::string(63, 'W') + "." + std::string(63, 'W') + "." + std::string(61, 'W');

TEST_F(SupportAddressTest, HomeAndTheSupportPageNameTheDeploymentsAddress)
{
    ASSERT_EQ(kAddress25.size(), 25u);
    ASSERT_EQ(kAddress34.size(), 34u);
    ASSERT_EQ(kAddress254.size(), 254u);
    ASSERT_EQ(kWideAddress254.size(), 254u);
    const struct {
        DeviceProfile device;
        std::string address;
    } cases[] = {
        {DeviceProfile::tablet(), "help@example.org"},
        {DeviceProfile::tablet(), "parents-and-teachers-help@school-district.example.net"},
        {DeviceProfile::phone(), "parents-and-teachers-help@school-district.example.net"},
        {DeviceProfile::tablet(), kAddress25},
        {DeviceProfile::phone(), kAddress25},
        {DeviceProfile::tablet(), kAddress34},
        {DeviceProfile::phone(), kAddress34},
        {DeviceProfile::tablet(), kAddress254},
        {DeviceProfile::phone(), kAddress254},
        {DeviceProfile::tablet(), kWideAddress254},
        {DeviceProfile::phone(), kWideAddress254},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address + (entry.device.isPhone() ? " on the phone" : " on the tablet"));
        device = entry.device;
        startOver();
        deploy(entry.address);

        ASSERT_TRUE(open("Home"));
        const auto contact =
            std::dynamic_pointer_cast<Label>(director().getRunningScene()->getChildByName("contact", true));
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->getString(), std::string("@numblewick  |  nmbl.fun  |  ") + entry.address);
        const Size view = director().getWinSize();
        EXPECT_LE(contact->getContentSize().width * contact->getScaleX(), 0.6 * view.width + 0.5)
            << "between the corner buttons";

        ASSERT_TRUE(open(FeedbackParentView::ScreenName));
        const auto support = find<FeedbackParentView>(director().getRunningScene());
        ASSERT_NE(support, nullptr);
        const auto& title = support->getTitleLabel();
        ASSERT_NE(title, nullptr);
        // The card is the page picture's white sheet (26 to 998 of its 1024
        // points across, 14 to 666 of its 692 down); the text keeps 0.03 of
        // the view's width inside it, and clear of the buttons under it.
        const auto parents = find<ParentScene>(director().getRunningScene());
        ASSERT_NE(parents, nullptr);
        const auto page = parents->getChildByTag(ParentScene::BackgroundSpriteTag);
        ASSERT_NE(page, nullptr);
        const Rect sheet = onScreen(*page);
        const double padding = 0.03 * view.width;
        const Rect box = onScreen(*title);
        EXPECT_GE(box.getMinX(), sheet.getMinX() + 26.0 / 1024.0 * sheet.size.width + padding - 0.5);
        EXPECT_LE(box.getMaxX(), sheet.getMinX() + 998.0 / 1024.0 * sheet.size.width - padding + 0.5);
        EXPECT_LE(box.getMaxY(), sheet.getMaxY() - 14.0 / 692.0 * sheet.size.height - padding + 0.5);
        double buttonsTop = 0.0;
        double buttonsBottom = view.height;
        std::vector<std::shared_ptr<Node>> nodes{support};
        while (!nodes.empty()) {
            const auto node = nodes.back();
            nodes.pop_back();
            if (const auto button = std::dynamic_pointer_cast<IconWithText>(node); button && button->getIconSprite()) {
                buttonsTop = std::max(buttonsTop, onScreen(*button->getIconSprite()).getMaxY());
                buttonsBottom = std::min(buttonsBottom, onScreen(*button->getIconSprite()).getMinY());
            }
            nodes.insert(nodes.end(), node->getChildren().begin(), node->getChildren().end());
        }
        EXPECT_GT(buttonsTop, 0.0);
        EXPECT_GE(box.getMinY(), buttonsTop) << "above the buttons";
        EXPECT_GE(buttonsBottom, sheet.getMinY() + 26.0 / 692.0 * sheet.size.height + padding / 2.0 - 0.5)
            << "on the card";
        // Drawn no smaller than two thirds of the page's own size (20 points
        // on the tablet; 10 on the phone, the size of its small words).
        EXPECT_GE(title->getFontSize() * title->getScaleX(), 2.0 / 3.0 * FontUtil::mediumFontSize());

        // Whole, on lines of its own, broken before a dot, @, - or _, or
        // inside a run without them that is longer than a line.
        const std::string text = title->getString();
        const std::size_t start = text.find('\n' + entry.address.substr(0, 1), text.rfind("details to"));
        if (start == std::string::npos) {
            ADD_FAILURE() << "the address is not on a line of its own:\n" << text;
            continue;
        }
        std::string joined;
        std::string line;
        for (std::size_t at = start + 1; at < text.size(); ++at) {
            if (text[at] == '\n') {
                EXPECT_TRUE(std::string("@.-_").find(text[at + 1]) != std::string::npos
                            || line.find_first_of("@.-_", 1) == std::string::npos)
                    << "broken before '" << text[at + 1] << "'\n"
                    << text;
                line.clear();
            } else {
                joined += text[at];
                line += text[at];
            }
        }
        EXPECT_EQ(joined, entry.address) << text;
    }
}

} // namespace
} // namespace quorvane::supportaddress
