#include "platform/services/FileTagContainer.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/MainQueue.h"
#include "platform/services/HttpClient.h"

namespace quorvane {

namespace {
std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

FileTagContainer::FileTagContainer(std::string containerId, TagContainerReceiver* containerReceiver,
                                   std::optional<std::string> settingsSource,
                                   std::shared_ptr<ServiceRecorder> serviceRecorder)
    : TagContainer(std::move(containerId)), receiver(containerReceiver), source(std::move(settingsSource)),
      recorder(std::move(serviceRecorder))
{
    if (source && source->empty()) {
        source.reset();
    }
}

FileTagContainer::~FileTagContainer() = default;

std::filesystem::path FileTagContainer::savedCopyPath()
{
    return FileLocations::documentsDirectory() / kFolderName / kSavedFileName;
}

bool FileTagContainer::isWebAddress(const std::string& text)
{
    return text.starts_with("http://") || text.starts_with("https://");
}

std::optional<nlohmann::json> FileTagContainer::parseObject(const std::string& text)
{
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

void FileTagContainer::refresh()
{
    recorder->record("refresh", {{"containerId", getContainerId()}, {"source", source ? *source : ""}});
    std::weak_ptr<bool> stillAlive = alive;
    MainQueue::getSharedInstance().async([this, stillAlive] {
        if (!stillAlive.lock()) {
            return;
        }
        loadSavedCopy();
        loadSource();
    });
}

void FileTagContainer::loadSavedCopy()
{
    if (receiver) {
        receiver->containerRefreshBegan(*this, RefreshType::Saved);
    }
    const auto text = readFile(savedCopyPath());
    if (!text) {
        fail(TagContainerReceiver::kNoSavedContainerFailure, RefreshType::Saved);
        return;
    }
    auto parsed = parseObject(*text);
    if (!parsed) {
        spdlog::warn("The saved remote settings {} are not a JSON object; ignored", savedCopyPath().string());
        fail(kSavedCopyUnreadable, RefreshType::Saved);
        return;
    }
    values = std::move(*parsed);
    origin = "the saved copy";
    succeed(RefreshType::Saved);
}

void FileTagContainer::loadSource()
{
    if (receiver) {
        receiver->containerRefreshBegan(*this, RefreshType::Network);
    }
    if (!source) {
        fail(kSourceUnreadable, RefreshType::Network);
        return;
    }
    if (!isWebAddress(*source)) {
        const auto text = readFile(*source);
        if (!text) {
            spdlog::warn("The remote settings file {} cannot be read", *source);
            fail(kSourceUnreadable, RefreshType::Network);
            return;
        }
        acceptSource(*text);
        return;
    }
    std::weak_ptr<bool> stillAlive = alive;
    HttpClient::sharedClient().get(*source, [this, stillAlive](const HttpClient::Result& result) {
        if (!stillAlive.lock()) {
            return;
        }
        if (!result.succeeded) {
            spdlog::warn("The remote settings request failed: {}", result.error);
            fail(kSourceUnreadable, RefreshType::Network);
            return;
        }
        acceptSource(result.body);
    });
}

void FileTagContainer::acceptSource(const std::string& text)
{
    auto parsed = parseObject(text);
    if (!parsed) {
        spdlog::warn("The remote settings from {} are not a JSON object", *source);
        fail(kSourceNotAnObject, RefreshType::Network);
        return;
    }
    if (!FileLocations::writeFileAtomically(savedCopyPath(), parsed->dump(2))) {
        spdlog::warn("The remote settings could not be saved for the next launch");
    }
    values = std::move(*parsed);
    origin = *source;
    succeed(RefreshType::Network);
}

void FileTagContainer::fail(int code, RefreshType type)
{
    recorder->record("refreshFailed", {{"type", static_cast<int>(type)}, {"code", code}});
    if (receiver) {
        receiver->containerRefreshFailed(*this, code, type);
    }
}

void FileTagContainer::succeed(RefreshType type)
{
    recorder->record("refreshSucceeded", {{"type", static_cast<int>(type)}, {"keys", values.size()}});
    if (receiver) {
        receiver->containerRefreshSucceeded(*this, type);
    }
}

const nlohmann::json* FileTagContainer::find(const std::string& key) const
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

bool FileTagContainer::has(const std::string& key) const
{
    return find(key) != nullptr;
}

bool FileTagContainer::booleanForKey(const std::string& key) const
{
    const nlohmann::json* value = find(key);
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    return false;
}

double FileTagContainer::doubleForKey(const std::string& key) const
{
    const nlohmann::json* value = find(key);
    if (!value || !value->is_number()) {
        return 0.0;
    }
    return value->get<double>();
}

std::string FileTagContainer::stringForKey(const std::string& key) const
{
    const nlohmann::json* value = find(key);
    if (!value || !value->is_string()) {
        return {};
    }
    return value->get<std::string>();
}

std::int64_t FileTagContainer::int64ForKey(const std::string& key) const
{
    const nlohmann::json* value = find(key);
    if (!value || !value->is_number()) {
        return 0;
    }
    if (value->is_number_float()) {
        // Out of range has no 64-bit value: read as missing.
        const double number = std::trunc(value->get<double>());
        constexpr double kLimit = 9.2e18;
        return std::isfinite(number) && std::fabs(number) < kLimit ? static_cast<std::int64_t>(number) : 0;
    }
    if (value->is_number_unsigned()) {
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    }
    return value->get<std::int64_t>();
}

std::string FileTagContainer::description() const
{
    return "container " + getContainerId() + " (" + std::to_string(values.size()) + " keys from " + origin + ")";
}

} // namespace quorvane
