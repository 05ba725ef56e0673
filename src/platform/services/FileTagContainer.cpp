/*
 * Loads a tag container's values in two stages on each refresh: a main-queue job first reads the
 * copy saved in the documents folder, then the configured source, either a local file read at once
 * or a web address fetched through the shared HttpClient. Each stage tells the receiver, when one
 * is set, that it began and then that it succeeded or failed, and the recorder gets a line for
 * each outcome. A good source replaces the values, becomes the origin named in logs and
 * description(), and is written back as the saved copy; a refused one leaves the values as they
 * were. Typed reads look the key up in the current values and leave the conversion to
 * RemoteSettingsReader.
 */
#include "platform/services/FileTagContainer.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JsonNesting.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Utf8.h"
#include "platform/services/HttpClient.h"

namespace quorvane {

namespace {
// A source named on the command line or in deployment.json, for a log line.
std::string named(const std::string& source)
{
    return Utf8::escapedForLog(source, 200);
}
} // namespace

FileTagContainer::FileTagContainer(std::string containerId, TagContainerReceiver* containerReceiver,
                                   std::optional<std::string> settingsSource,
                                   std::shared_ptr<ServiceRecorder> serviceRecorder)
    : TagContainer(std::move(containerId)), receiver(containerReceiver), source(std::move(settingsSource)),
      recorder(std::move(serviceRecorder))
{
    // An empty source string counts as no source, so loadSource fails with kSourceUnreadable
    // instead of trying to open a file named by nothing.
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

void FileTagContainer::refresh()
{
    // The recorded source is an empty text when none was given.
    recorder->record("refresh", {{"containerId", getContainerId()}, {"source", source ? *source : ""}});
    // The work runs later on the main queue; once the container is destroyed, its alive pointer is
    // released, the weak copy's lock gives null, and the job returns without touching this.
    std::weak_ptr<bool> stillAlive = alive;
    MainQueue::getSharedInstance().async([this, stillAlive] {
        if (!stillAlive.lock()) {
            return;
        }
        // Saved copy first, then source: the receiver sees the Saved outcome before the Network
        // one, and a good source's values replace the saved ones.
        loadSavedCopy();
        loadSource();
    });
}

void FileTagContainer::loadSavedCopy()
{
    if (receiver) {
        receiver->containerRefreshBegan(*this, RefreshType::Saved);
    }
    const std::filesystem::path path = savedCopyPath();
    RemoteSettingsReader::Result read = RemoteSettingsReader::readFile(path);
    // A missing saved file fails with kNoSavedContainerFailure rather than one of this class's own
    // codes.
    if (read.missing) {
        fail(TagContainerReceiver::kNoSavedContainerFailure, RefreshType::Saved);
        return;
    }
    if (!read.object) {
        // Left by an older version or changed on the disk: set aside, so the
        // next good source is saved in its place and this one is kept to see.
        std::error_code error;
        // For example, saved.json becomes saved.json.refused; std::filesystem::rename replaces an
        // earlier file of that name, and a failed rename only changes the warning text.
        const std::filesystem::path aside = path.string() + kRefusedSuffix;
        std::filesystem::rename(path, aside, error);
        spdlog::warn("The saved remote settings {} are refused: the file {}; {}", path.string(), read.reason,
                     error ? "it could not be set aside (" + error.message() + ")" : "set aside as " + aside.string());
        fail(kSavedCopyUnreadable, RefreshType::Saved);
        return;
    }
    values = std::move(*read.object);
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
        acceptSource(RemoteSettingsReader::readFile(*source));
        return;
    }
    std::weak_ptr<bool> stillAlive = alive;
    // The answer arrives later through the client's delivery, so alive is checked again before
    // this is used.
    HttpClient::sharedClient().get(*source, [this, stillAlive](const HttpClient::Result& result) {
        if (!stillAlive.lock()) {
            return;
        }
        if (!result.succeeded) {
            spdlog::warn("The remote settings request failed: {}", result.error);
            fail(kSourceUnreadable, RefreshType::Network);
            return;
        }
        // The answer is bounded as a file is, before any parsing.
        acceptSource(RemoteSettingsReader::parse(result.body));
    });
}

void FileTagContainer::acceptSource(RemoteSettingsReader::Result read)
{
    if (!read.object) {
        refuseSource(read);
        return;
    }
    // No saved text means the compact form would pass JsonNesting::kMaxFileBytes; such a source is
    // refused as out of bounds rather than accepted unsaved.
    const std::optional<std::string> saved = RemoteSettingsReader::savedText(*read.object);
    if (!saved) {
        read.refusal = RemoteSettingsReader::Refusal::outOfBounds;
        read.reason = "would be saved larger than " + std::to_string(JsonNesting::kMaxFileBytes) + " bytes";
        refuseSource(read);
        return;
    }
    // The next launch can do without the copy: a full disk is not the child's alert.
    if (!FileLocations::writeFileAtomically(savedCopyPath(), *saved, FileLocations::Holds::Replaceable)) {
        spdlog::warn("The remote settings could not be saved for the next launch");
    }
    // Values are replaced even when the save above failed.
    values = std::move(*read.object);
    origin = *source;
    succeed(RefreshType::Network);
}

void FileTagContainer::refuseSource(const RemoteSettingsReader::Result& read)
{
    // Unreadable and none keep this default code.
    int code = kSourceUnreadable;
    switch (read.refusal) {
    case RemoteSettingsReader::Refusal::outOfBounds:
        code = kSourceOutOfBounds;
        break;
    case RemoteSettingsReader::Refusal::notAnObject:
        code = kSourceNotAnObject;
        break;
    case RemoteSettingsReader::Refusal::unreadable:
    case RemoteSettingsReader::Refusal::none:
        break;
    }
    // Only reached with a source set, since loadSource returns earlier when there is none.
    spdlog::warn("The remote settings from {} are refused: the {} {}; the values from {} stay", named(*source),
                 isWebAddress(*source) ? "answer" : "file", read.reason, origin);
    fail(code, RefreshType::Network);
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
    // The pointer stays valid until a later successful load replaces values; null means the key is
    // absent.
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

bool FileTagContainer::has(const std::string& key) const
{
    return find(key) != nullptr;
}

bool FileTagContainer::booleanForKey(const std::string& key) const
{
    return RemoteSettingsReader::booleanOf(find(key));
}

double FileTagContainer::doubleForKey(const std::string& key) const
{
    return RemoteSettingsReader::doubleOf(find(key));
}

std::string FileTagContainer::stringForKey(const std::string& key) const
{
    return RemoteSettingsReader::stringOf(find(key));
}

std::int64_t FileTagContainer::int64ForKey(const std::string& key) const
{
    return RemoteSettingsReader::int64Of(find(key));
}

std::string FileTagContainer::description() const
{
    // For example "container abc (3 keys from the saved copy)".
    return "container " + getContainerId() + " (" + std::to_string(values.size()) + " keys from " + origin + ")";
}

} // namespace quorvane
