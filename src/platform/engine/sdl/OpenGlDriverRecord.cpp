/*
 * Keeps the OpenGL driver's renderer name and the time it was checked under two user-defaults
 * keys, and judges from that pair whether a record is recent enough to decide the renderer without
 * asking the driver again.
 */
#include "platform/engine/sdl/OpenGlDriverRecord.h"

#include <chrono>

#include "platform/engine/sdl/SdlBackend.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

std::optional<OpenGlDriverRecord::Record> OpenGlDriverRecord::load(const UserDefaults& defaults)
{
    auto renderer = defaults.stringForKey(kRendererKey);
    // The time key is only tested for presence, not read, so a renderer name saved without its
    // time yields no record.
    if (!renderer || !defaults.objectForKey(kCheckedKey)) {
        return std::nullopt;
    }
    return Record{std::move(*renderer), defaults.integerForKey(kCheckedKey)};
}

void OpenGlDriverRecord::save(UserDefaults& defaults, const Record& record)
{
    defaults.setString(kRendererKey, record.renderer);
    defaults.setInteger(kCheckedKey, record.checkedAt);
}

bool OpenGlDriverRecord::skipsAsking(const std::optional<Record>& record, std::int64_t now)
{
    // isRecent fails on an empty optional first, so the record is dereferenced only when present.
    return isRecent(record, now) && SdlBackend::namesSoftwareRasteriser(record->renderer);
}

bool OpenGlDriverRecord::isRecent(const std::optional<Record>& record, std::int64_t now)
{
    if (!record) {
        return false;
    }
    const std::int64_t age = now - record->checkedAt;
    // Example: checked at 1000 and now 605800 gives an age of 604800, exactly a week, which is no
    // longer recent; any negative age is not recent either.
    return age >= 0 && age < kRecheckAfterSeconds;
}

std::int64_t OpenGlDriverRecord::now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace quorvane
