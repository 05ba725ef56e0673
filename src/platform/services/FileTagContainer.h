#pragma once
// A tag-manager container whose values are a JSON object: first the copy
// saved on the device (<documents>/remote-settings/saved.json; a missing one
// fails with the "no saved copy" code 0, one the reader refuses is set aside
// as saved.json.refused), then the source the game was given, a file or an
// http(s) address fetched with HttpClient. A source that is missing or not
// a regular file, out of the bounds of RemoteSettingsReader, not a JSON
// object, or a failed request fails with a non-zero code and changes
// nothing; a good one replaces the values and is saved compact and
// atomically for the next launch. Every notice is delivered on the main
// queue, as the service's client hands its answers over. Typed reads follow
// the JSON types; a key that is missing or of another kind reads as false,
// 0 or "". Made by TagManager; main thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteSettingsReader.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/TagContainer.h"
#include "platform/services/TagContainerReceiver.h"

namespace quorvane {

class FileTagContainer : public TagContainer {
public:
    static constexpr const char* kFolderName = "remote-settings";
    static constexpr const char* kSavedFileName = "saved.json";
    // Failure codes of the source (never 0, which means "no saved copy").
    static constexpr int kSourceUnreadable = TagContainerReceiver::kNetworkFailure;
    static constexpr int kSourceNotAnObject = 2;
    static constexpr int kSavedCopyUnreadable = 3;
    static constexpr int kSourceOutOfBounds = 4;
    static constexpr const char* kRefusedSuffix = ".refused";

    // An empty source: only the saved copy, then a failed network load.
    FileTagContainer(std::string containerId, TagContainerReceiver* receiver, std::optional<std::string> source,
                     std::shared_ptr<ServiceRecorder> recorder);
    ~FileTagContainer() override;

    void refresh() override;
    bool has(const std::string& key) const override;
    bool booleanForKey(const std::string& key) const override;
    double doubleForKey(const std::string& key) const override;
    std::string stringForKey(const std::string& key) const override;
    std::int64_t int64ForKey(const std::string& key) const override;
    std::string description() const override;

    // The saved copy in the documents folder.
    static std::filesystem::path savedCopyPath();
    static bool isWebAddress(const std::string& source);

private:
    using RefreshType = TagContainerReceiver::RefreshType;

    void loadSavedCopy();
    void loadSource();
    void acceptSource(RemoteSettingsReader::Result read);
    void refuseSource(const RemoteSettingsReader::Result& read);
    void fail(int code, RefreshType type);
    void succeed(RefreshType type);
    const nlohmann::json* find(const std::string& key) const;

    TagContainerReceiver* receiver;
    std::optional<std::string> source;
    std::shared_ptr<ServiceRecorder> recorder;
    nlohmann::json values = nlohmann::json::object();
    std::string origin = "defaults";
    // Jobs and answers on their way hold it weakly: a container gone by then
    // is not called.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace quorvane
