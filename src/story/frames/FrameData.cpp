/*
 * Builds a frame from a JSON object by copying the object whole and reading its type, command and
 * isBlocking keys up front. find gives the readers pointer access into that copy.
 */
#include "story/frames/FrameData.h"

#include "story/frames/FrameValue.h"

namespace quorvane {

FrameData FrameData::fromObject(const json::object& frame)
{
    FrameData result;
    result.data = frame;
    if (const json::value* value = result.find(TypeKey)) {
        // A non-string type becomes the empty string, while a non-string command stays absent.
        result.type = FrameValue::toString(*value).value_or("");
    }
    if (const json::value* value = result.find(CommandKey)) {
        result.command = FrameValue::toString(*value);
    }
    if (const json::value* value = result.find(IsBlockingKey)) {
        // isBlocking follows FrameValue's loose rules, so "yes" or 1 is true.
        result.blocking = FrameValue::toBool(*value);
    }
    return result;
}

const json::value* FrameData::find(const std::string& key) const
{
    // The pointer points into this FrameData's own copy and is valid only while that copy lives.
    return data.contains(key) ? &data.at(key) : nullptr;
}

} // namespace quorvane
