#pragma once
// Builds the seed store that ships with the game, from the content authored
// under the bundle: an empty store of the current model filled with the
// reference data of the folder "seed" (every file in its adding form, plus
// the skill types' parallel links) and the story's scene list. Run at build
// time by quorvane-seed-builder; tests build one in a temporary folder.
// Unlike the version migrations' lenient import, it refuses content with a
// missing or mistyped key, a dangling reference or a repeated key.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/reference/ReferenceDataReader.h"

namespace quorvane {

class ManagedObjectContext;

class SeedStoreBuilder {
public:
    // The reference-data folder of the seed.
    static constexpr const char* kSeedFolder = "seed";
    // Our own file of parallel links: "id" and "parallelIds" per element.
    static constexpr const char* kParallelFile = ReferenceDataReader::kSkillTypeParallelFile;
    // The story's scenes: "id", "name", "type", "act", "world", "sequence".
    static constexpr const char* kSceneListPath = "Assets/json/sceneList.json";

    // Writes a new store file at `output` (replacing none: it must not exist
    // yet) from the content under `bundleRoot`. False with every problem in
    // `problems`; the file is then removed.
    static bool build(const std::filesystem::path& bundleRoot, const std::filesystem::path& output,
                      std::vector<std::string>* problems);
    // Inserts the content into the context, unsaved; the problems met (none
    // when all is well).
    static std::vector<std::string> load(const std::filesystem::path& bundleRoot,
                                         const std::shared_ptr<ManagedObjectContext>& context);

private:
    class Loader;
};

} // namespace quorvane
