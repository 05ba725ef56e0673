// The Subscribe tab's "Privacy Policy" link opens the deployment's privacy
// page, as the other addresses come from deployment.json; a file without
// one, or none that can be used, gives the built-in page, and a value that
// is not a page address makes the file unusable.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "OutwardPagesTest.h"
#include "parents/ContactUsParentView.h"

// A namespace of its own: the unity build joins this file with the others.
namespace quorvane::privacypage {
namespace {

using PrivacyPageTest = OutwardPagesTest;

nlohmann::json deployment(const std::optional<nlohmann::json>& privacyPage)
{
    nlohmann::json file{{"queueEndpoint", "http://127.0.0.1:1"},
                        {"queueAccount", "1"},
                        {"groupingId", "1"},
                        {"supportAddress", "help@example.org"},
                        {"unsubscribeListId", "l"}};
    if (privacyPage) {
        file["privacyPolicyUrl"] = *privacyPage;
    }
    return file;
}

TEST_F(PrivacyPageTest, TheLinkOpensTheDeploymentsPage)
{
    const struct {
        const char* name;
        std::string file;
        std::string opened;
    } cases[] = {
        {"the deployment's page", deployment(nlohmann::json("https://www.example.org/our-privacy")).dump(),
         "https://www.example.org/our-privacy"},
        {"a file naming none", deployment(std::nullopt).dump(), DeploymentSettings::kDefaultPrivacyPolicyUrl},
        {"a file that cannot be used", "{", DeploymentSettings::kDefaultPrivacyPolicyUrl},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << entry.file;
        DeploymentSettings::resetForTesting();
        opened.clear();
        auto page = ContactUsParentView::create(Size{1024.0, 691.2});
        show(page);
        page->onPrivacyPolicyButtonClicked();
        EXPECT_EQ(opened, std::vector<std::string>{entry.opened});
        director().runWithScene(SceneNode::create());
        step(0.05);
    }
}

TEST_F(PrivacyPageTest, APrivacyValueThatIsNoPageAddressIsRefused)
{
    for (const nlohmann::json& refused :
         {nlohmann::json("ftp://www.example.org/privacy"), nlohmann::json("https://www.example.org/privacy?from=app"),
          nlohmann::json("www.example.org/privacy"), nlohmann::json(7)}) {
        SCOPED_TRACE(refused.dump());
        const auto loaded = DeploymentSettings::parse(deployment(refused).dump());
        EXPECT_FALSE(loaded.settings);
        EXPECT_NE(loaded.error.find("privacyPolicyUrl"), std::string::npos) << loaded.error;
    }
}

} // namespace
} // namespace quorvane::privacypage
