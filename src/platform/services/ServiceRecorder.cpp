/*
 * Writes each event as one JSON line to a file of its own service. `record` builds and serializes
 * the line without the lock. Under the mutex it then prepares the folder, lets `rollIfFull` move a
 * full file aside, and opens, writes and closes the file. The `failing` flag is read and set only
 * under that same mutex, so a run of failed writes produces a single warning.
 */
#include "platform/services/ServiceRecorder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

namespace {
// UTC, to the millisecond: "2024-05-01T10:15:30.123Z".
std::string utcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the current second, taken as the epoch count modulo 1000: 12345 ms gives
    // 345, printed zero-padded after the dot.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    // `strftime` returns 0 when the text does not fit, and then only the milliseconds and the Z
    // are printed.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char result[48];
    std::snprintf(result, sizeof result, "%.*s.%03dZ", static_cast<int>(length), text, static_cast<int>(millis));
    return result;
}
} // namespace

ServiceRecorder::ServiceRecorder(std::string name, std::filesystem::path folder) : serviceName(std::move(name))
{
    // The file name is the service name plus the extension, so "tag-manager" writes
    // "tag-manager.log".
    filePath = (folder.empty() ? defaultFolder() : folder) / (serviceName + kExtension);
}

std::filesystem::path ServiceRecorder::defaultFolder()
{
    return FileLocations::documentsDirectory() / kFolderName;
}

bool ServiceRecorder::record(const std::string& event, const nlohmann::json& fields)
{
    nlohmann::json line = nlohmann::json::object();
    line["time"] = utcTimestamp();
    line["service"] = serviceName;
    line["event"] = event;
    // Fields that are not a JSON object (an array, a number, null) are ignored, and only the three
    // own keys are written.
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            // The own keys are set first, so a caller's field named "time", "service" or "event"
            // is dropped rather than overwriting them.
            if (!line.contains(key)) {
                line[key] = value;
            }
        }
    }
    // Texts from users may not be valid UTF-8: replace rather than throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit applies to the whole serialized line, not only the fields, and excludes the
    // newline: a 20000-byte line becomes a short line with omittedBytes 20000.
    if (text.size() > kMaxLineBytes) {
        const nlohmann::json shortLine = {
            {"time", line["time"]}, {"service", serviceName}, {"event", line["event"]}, {"omittedBytes", text.size()}};
        text = shortLine.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';

    // Serialization above runs unlocked; the lock covers folder, roll, open and write, so lines
    // written by this recorder from different threads do not interleave.
    std::lock_guard lock(mutex);
    std::error_code error;
    // A link in the folder's place would take every line elsewhere.
    if (RegularFile::kindAt(filePath.parent_path()) == RegularFile::Kind::Link) {
        RegularFile::clearForFile(filePath.parent_path());
    }
    // The error_code overload keeps a failure here from throwing; the open below is still tried,
    // and `folderError` explains its failure.
    std::filesystem::create_directories(filePath.parent_path(), error);
    // Why the folder is missing, rather than the file's "no such file".
    const int folderError = error ? error.value() : 0;
    // Rolling before the open makes the line go to a fresh file once the old one reached
    // kMaxFileBytes.
    rollIfFull();
    // Never through a link, never waiting on a FIFO with no reader.
    const int fd = RegularFile::openForWriting(filePath, O_WRONLY | O_APPEND | O_CREAT);
    int failure = folderError != 0 ? folderError : errno;
    bool written = fd >= 0;
    // Loops over partial writes. EINTR retries the same remainder; any other error or a zero-byte
    // write ends the loop with written false.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        written = wrote > 0;
        failure = errno;
        done += written ? static_cast<std::size_t>(wrote) : 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        // Said once until a line is written again: in a read-only folder
        // every event fails the same way.
        if (!failing) {
            spdlog::warn("{}: could not record \"{}\" in {} ({}); later events are not recorded until it can be "
                         "written",
                         serviceName, Utf8::escapedForLog(event), filePath.string(), std::strerror(failure));
        }
        failing = true;
        return false;
    }
    // A success clears the flag, so the next failure is warned about again.
    failing = false;
    return true;
}

void ServiceRecorder::rollIfFull()
{
    std::error_code error;
    // A missing file reports an error and is left alone; the first write creates it.
    const auto size = std::filesystem::file_size(filePath, error);
    if (error || size < kMaxFileBytes) {
        return;
    }
    std::filesystem::path aside = filePath;
    aside += ".1";
    // `rename` replaces an existing ".1", so at most one older log is kept; if the move fails, the
    // line is appended to the full file.
    std::filesystem::rename(filePath, aside, error);
    if (error) {
        spdlog::warn("{}: could not move the full log aside: {}", serviceName, error.message());
    }
}

} // namespace quorvane
