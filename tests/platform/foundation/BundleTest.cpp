/*
 * Builds a small bundle in a temporary folder, with a few files and one folder, and points
 * FileLocations at it. It then checks that pathForResource finds resources by name, type and
 * folder, and refuses names that would leave the bundle.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileLocations.h"
#include "support/TestEnvironment.h"

#include <fstream>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class BundleTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        root = temporaryDirectory() / "bundle";
        for (const char* file : {"Assets/json/referenceData/2_53_1/domains.json", "Assets/db/quorvane-model.sqlite",
                                 "Assets/db/quorvane-model.sqlite-wal", "quorvane.plist"}) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "x";
        }
        // A folder, not a file: the momd case shows folders are found too.
        fs::create_directories(root / "Assets/quorvane-model.momd");
        // Sits just outside the bundle root, so a lookup that escaped the root would find a real
        // file.
        std::ofstream(temporaryDirectory() / "secret.txt") << "outside";
        FileLocations::setBundleRoot(root);
    }

    fs::path root;
};

TEST_F(BundleTest, FindsResourcesByNameTypeAndFolder)
{
    struct Case {
        std::string name, type, directory;
        std::optional<std::string> found; // relative to the bundle root
    };
    // The type is added after a dot and may be empty, in which case the name is used whole.
    // Folders may come in directory or inside the name. A missing file, a missing folder or an
    // empty name gives nullopt. An absolute path, or one climbing above the root, fails even when
    // the file exists, while a .. that stays inside is accepted.
    const Case cases[] = {
        {"domains", "json", "Assets/json/referenceData/2_53_1", "Assets/json/referenceData/2_53_1/domains.json"},
        {"Assets/json/referenceData/2_53_1/domains", "json", "", "Assets/json/referenceData/2_53_1/domains.json"},
        {"Assets/db/quorvane-model", "sqlite", "", "Assets/db/quorvane-model.sqlite"},
        {"Assets/db/quorvane-model", "sqlite-wal", "", "Assets/db/quorvane-model.sqlite-wal"},
        {"Assets/db/quorvane-model", "sqlite-shm", "", std::nullopt},
        {"quorvane.plist", "", "", "quorvane.plist"},
        {"quorvane", "plist", "", "quorvane.plist"},
        {"quorvane-model", "momd", "Assets", "Assets/quorvane-model.momd"},
        {"domains", "json", "Assets/json/referenceData/5_2", std::nullopt},
        {"", "json", "Assets", std::nullopt},
        // Names from data files must not reach outside the bundle.
        {"../secret", "txt", "", std::nullopt},
        {"secret", "txt", "..", std::nullopt},
        {"x/../../secret", "txt", "Assets", std::nullopt},
        {"/etc/passwd", "", "", std::nullopt},
        {"passwd", "", "/etc", std::nullopt},
        {"db/../db/quorvane-model", "sqlite", "Assets", "Assets/db/quorvane-model.sqlite"},
    };
    for (const Case& c : cases) {
        const auto path = Bundle::mainBundle().pathForResource(c.name, c.type, c.directory);
        const std::optional<fs::path> expected = c.found ? std::optional<fs::path>(root / *c.found) : std::nullopt;
        EXPECT_EQ(path, expected) << c.name << "." << c.type << " in " << c.directory;
    }
    EXPECT_EQ(Bundle::mainBundle().resourcePath(), root);
}

} // namespace
} // namespace quorvane
