// One support address: the home screen's contact line and the Support page
// both name the deployment's, as the game wires them at start-up, and a long
// address keeps the line between the corner buttons on both devices.
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ScreenCensus.h"
#include "parents/DeploymentSettings.h"
#include "parents/FeedbackParentView.h"
#include "platform/engine/Label.h"
#include "platform/foundation/FileLocations.h"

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
};

TEST_F(SupportAddressTest, HomeAndTheSupportPageNameTheDeploymentsAddress)
{
    const struct {
        DeviceProfile device;
        const char* address;
    } cases[] = {
        {DeviceProfile::tablet(), "help@example.org"},
        {DeviceProfile::tablet(), "parents-and-teachers-help@school-district.example.net"},
        {DeviceProfile::phone(), "parents-and-teachers-help@school-district.example.net"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.address) + (entry.device.isPhone() ? " on the phone" : " on the tablet"));
        device = entry.device;
        startOver();
        deploy(entry.address);

        ASSERT_TRUE(open("Home"));
        const auto contact =
            std::dynamic_pointer_cast<Label>(director().getRunningScene()->getChildByName("contact", true));
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->getString(), std::string("@numblewick  |  nmbl.fun  |  ") + entry.address);
        const double view = director().getWinSize().width;
        EXPECT_LE(contact->getContentSize().width * contact->getScaleX(), 0.6 * view + 0.5)
            << "between the corner buttons";

        ASSERT_TRUE(open(FeedbackParentView::ScreenName));
        const auto support = find<FeedbackParentView>(director().getRunningScene());
        ASSERT_NE(support, nullptr);
        ASSERT_NE(support->getTitleLabel(), nullptr);
        const std::string title = support->getTitleLabel()->getString();
        EXPECT_EQ(title.substr(title.size() - std::string(entry.address).size()), entry.address);
    }
}

} // namespace
} // namespace quorvane::supportaddress
