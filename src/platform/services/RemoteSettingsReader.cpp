/*
 * Text or a file is turned into a JSON object or a refusal with a reason. The checks run in order:
 * size, then nesting, then syntax, then that the top value is an object. Oversized or too-deep
 * input therefore never reaches the parser. savedText dumps an object compactly for the next
 * launch. The typed readers turn a possibly missing value into a bool, double, string or 64-bit
 * integer, falling back to false, 0 or "".
 */
#include "platform/services/RemoteSettingsReader.h"

#include <cmath>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/JsonNesting.h"

namespace quorvane {

namespace {
// The returned Result holds no object, so callers tell a refusal by the empty optional.
RemoteSettingsReader::Result refused(RemoteSettingsReader::Refusal refusal, std::string reason)
{
    RemoteSettingsReader::Result result;
    result.refusal = refusal;
    result.reason = std::move(reason);
    return result;
}
} // namespace

RemoteSettingsReader::Result RemoteSettingsReader::parse(std::string_view text)
{
    // Size is checked first, so nothing larger than the bound is scanned for nesting.
    if (text.size() > JsonNesting::kMaxFileBytes) {
        return refused(Refusal::outOfBounds,
                       "holds " + std::to_string(text.size()) + " bytes, more than "
                           + std::to_string(JsonNesting::kMaxFileBytes));
    }
    if (!JsonNesting::isWithinBound(text)) {
        // The nesting count reads brackets in any bytes: only JSON is told
        // that it nests too deep. The check builds no value and keeps its
        // own stack, so depth costs it no recursion.
        if (!nlohmann::json::accept(text)) {
            return refused(Refusal::notAnObject, "is not JSON");
        }
        return refused(Refusal::outOfBounds, "nests deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels");
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return refused(Refusal::notAnObject, "is not JSON");
    }
    if (!parsed.is_object()) {
        return refused(Refusal::notAnObject, "is JSON but not an object");
    }
    Result result;
    result.object = std::move(parsed);
    return result;
}

RemoteSettingsReader::Result RemoteSettingsReader::readFile(const std::filesystem::path& path)
{
    BoundedFile::Read read = BoundedFile::read(path, JsonNesting::kMaxFileBytes);
    if (!read.bytes) {
        // Without bytes, an oversized file is outOfBounds and anything else is unreadable. The
        // missing flag lets a caller treat an absent file differently from a bad one.
        Result result = refused(read.tooLarge ? Refusal::outOfBounds : Refusal::unreadable, read.problem);
        result.missing = read.missing;
        return result;
    }
    return parse(*read.bytes);
}

std::optional<std::string> RemoteSettingsReader::savedText(const nlohmann::json& object)
{
    // Invalid UTF-8 in strings is replaced rather than throwing.
    std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Numbers can write longer than they were read ("1e9" as "1000000000.0").
    if (text.size() > JsonNesting::kMaxFileBytes) {
        return std::nullopt;
    }
    return text;
}

bool RemoteSettingsReader::booleanOf(const nlohmann::json* value)
{
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        // Any non-zero number is true, so 0.5 is true and 0 is false. A string such as "true"
        // reads as false.
        return value->get<double>() != 0.0;
    }
    return false;
}

double RemoteSettingsReader::doubleOf(const nlohmann::json* value)
{
    if (!value || !value->is_number()) {
        return 0.0;
    }
    return value->get<double>();
}

std::string RemoteSettingsReader::stringOf(const nlohmann::json* value)
{
    if (!value || !value->is_string()) {
        return {};
    }
    return value->get<std::string>();
}

std::int64_t RemoteSettingsReader::int64Of(const nlohmann::json* value)
{
    if (!value || !value->is_number()) {
        return 0;
    }
    // Floats are truncated toward zero: 2.9 gives 2 and -2.9 gives -2. NaN, the infinities, and
    // magnitudes from 9.2e18 up, which is just under 2^63, give 0, so the cast always receives a
    // value in range.
    if (value->is_number_float()) {
        // Out of range has no 64-bit value: read as missing.
        const double number = std::trunc(value->get<double>());
        constexpr double kLimit = 9.2e18;
        return std::isfinite(number) && std::fabs(number) < kLimit ? static_cast<std::int64_t>(number) : 0;
    }
    if (value->is_number_unsigned()) {
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    }
    // Only signed integers reach this line, and they are read directly.
    return value->get<std::int64_t>();
}

} // namespace quorvane
