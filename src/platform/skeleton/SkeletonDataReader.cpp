/*
 * Parses a skeleton JSON text into SkeletonData, checking every member as it goes and stopping at
 * the first problem. read() validates the scale and parses the JSON. It then fills the data
 * section by section in a fixed order, because each section names entries of the ones before it.
 * The helpers in the anonymous namespace each read one typed member and throw FormatError with a
 * dotted path such as skins[0].attachments[2].slot. read() catches that error, turns it into the
 * error text and returns nullptr. Lengths and positions are multiplied by the scale; angles and
 * scale factors are not.
 */
#include "platform/skeleton/SkeletonDataReader.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/skeleton/TextFile.h"

namespace quorvane {

using nlohmann::json;

namespace {

// Thrown inside the reader only; read() turns it into its error text.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every error message is the member's path, a space, then the reason, so a bad parent reads:
// bones[2].parent "hip" is not an earlier bone.
[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw FormatError(path + " " + why);
}

// An empty path means the root object, so root members are named bare, as "bones" rather than
// ".bones".
std::string at(const std::string& path, const std::string& key)
{
    return path.empty() ? key : path + "." + key;
}

// List positions are appended in brackets: at("slots", 3) gives slots[3], and at(at("slots", 3),
// "bone") gives slots[3].bone.
std::string at(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

std::string inQuotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// Returns a pointer into the object, valid as long as the object lives; nullptr tells a missing
// member apart from one that is present but of the wrong type.
const json* find(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const json& requireObject(const json& value, const std::string& path)
{
    // Every list item goes through this before its members are read, so a stray number or text in
    // a list fails with its path.
    if (!value.is_object()) {
        fail(path, "is not an object");
    }
    return value;
}

// A list member; a missing one is an empty list.
const json& listMember(const json& object, const char* key, const std::string& path)
{
    // The empty list is static because the function returns a reference that must outlive the
    // call; callers loop over it without a null check.
    static const json empty = json::array();
    const json* value = find(object, key);
    if (value == nullptr) {
        return empty;
    }
    if (!value->is_array()) {
        fail(at(path, key), "is not a list");
    }
    return *value;
}

std::string stringMember(const json& object, const char* key, const std::string& path, const std::string& fallback)
{
    const json* value = find(object, key);
    // Only a missing member takes the fallback; a present member that is not a string, null
    // included, is an error.
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        fail(at(path, key), "is not a text");
    }
    return value->get<std::string>();
}

std::string nameMember(const json& object, const char* key, const std::string& path)
{
    const json* value = find(object, key);
    if (value == nullptr) {
        fail(at(path, key), "is missing");
    }
    // A name must be present, a string and not empty, and missing and empty names get different
    // messages.
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        fail(at(path, key), "is not a name (a non-empty text)");
    }
    return value->get<std::string>();
}

double numberMember(const json& object, const char* key, const std::string& path, double fallback)
{
    const json* value = find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number()) {
        fail(at(path, key), "is not a number");
    }
    const double number = value->get<double>();
    // Any number returned is finite and at most kMaxMagnitude in size; JSON integers are accepted
    // too and converted to double.
    if (!std::isfinite(number) || std::abs(number) > SkeletonDataReader::kMaxMagnitude) {
        fail(at(path, key), "is out of range");
    }
    return number;
}

int intMember(const json& object, const char* key, const std::string& path, int fallback)
{
    const json* value = find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // Only JSON integers pass, so 2.0 is rejected as not whole.
    if (!value->is_number_integer()) {
        fail(at(path, key), "is not a whole number");
    }
    // The JSON library keeps non-negative integers as unsigned, so those are compared with int's
    // maximum alone; 3000000000 fails as out of range instead of wrapping.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            fail(at(path, key), "is out of range");
        }
        return static_cast<int>(value->get<std::uint64_t>());
    }
    // Negative integers arrive as signed 64-bit values and must fit int's range at both ends.
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        fail(at(path, key), "is out of range");
    }
    return static_cast<int>(number);
}

int hexDigit(char c)
{
    // Either letter case is accepted; -1 marks any other character so the caller can reject it.
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

Color colorMember(const json& object, const char* key, const std::string& path, const Color& fallback)
{
    const json* value = find(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // A value that is not a string becomes empty text, which then fails the length check with the
    // same colour message.
    const std::string text = value->is_string() ? value->get<std::string>() : std::string();
    if (text.size() != 7 && text.size() != 9) {
        fail(at(path, key), "is not a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    int bytes[4] = {0, 0, 0, 255};
    // Byte i comes from characters 1+2i and 2+2i: "#ff000080" gives 255, 0, 0, 128, while a
    // seven-character text stops after three bytes and keeps alpha 255. The '#' test sits inside
    // the loop, which always runs at least three times.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = hexDigit(text[1 + i * 2]);
        const int low = hexDigit(text[2 + i * 2]);
        if (text[0] != '#' || high < 0 || low < 0) {
            fail(at(path, key), "is not a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        bytes[i] = high * 16 + low;
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

CurveType curveMember(const json& object, const std::string& path)
{
    // A key without a curve member is linear; any other text fails rather than falling back.
    const std::string curve = stringMember(object, "curve", path, "linear");
    if (curve == "linear") {
        return CurveType::Linear;
    }
    if (curve == "smooth") {
        return CurveType::Smooth;
    }
    if (curve == "stepped") {
        return CurveType::Stepped;
    }
    fail(at(path, "curve"), "is not \"linear\", \"smooth\" or \"stepped\"");
}

// A key's time: finite, not negative, not before the key before it.
double keyTime(const json& key, const std::string& path, double previous, double& latest)
{
    // A missing time is 0. previous is the time of the key before in the same list, so equal times
    // pass but going back does not. latest collects the largest time in the whole animation, for
    // its default duration.
    const double time = numberMember(key, "time", path, 0.0);
    if (time < 0.0) {
        fail(at(path, "time"), "is negative");
    }
    if (time < previous) {
        fail(at(path, "time"), "comes before the key before it");
    }
    latest = std::max(latest, time);
    return time;
}

std::vector<double> numberList(const json& object, const char* key, const std::string& path)
{
    const json& list = listMember(object, key, path);
    std::vector<double> numbers;
    numbers.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_number()) {
            fail(at(at(path, key), i), "is not a number");
        }
        // Every element must be a number within kMaxMagnitude; a missing list gives an empty
        // vector, which the mesh checks then reject.
        if (std::abs(list[i].get<double>()) > SkeletonDataReader::kMaxMagnitude) {
            fail(at(at(path, key), i), "is out of range");
        }
        numbers.push_back(list[i].get<double>());
    }
    return numbers;
}

} // namespace

// State for one read() call: the data under construction, writable until read() hands it out as
// const, plus the scale and the source name for warnings.
struct SkeletonDataReader::Context {
    std::shared_ptr<SkeletonData> data;
    double scale = 1.0;
    std::string sourceName;
    // Region names already warned about, so a missing region used by many attachments logs one
    // warning per read.
    std::set<std::string> reportedRegions;
};

std::shared_ptr<const SkeletonData> SkeletonDataReader::read(const std::string& text,
                                                             std::shared_ptr<const Atlas> atlas, double scale,
                                                             const std::string& sourceName, std::string& error)
{
    // Rejects a zero, negative, too large or non-finite scale before any parsing, since lengths
    // below are multiplied by it. NaN would pass both comparisons, hence the isfinite test.
    if (!std::isfinite(scale) || scale <= 0.0 || scale > kMaxMagnitude) {
        error = "the scale must be a positive number";
        return nullptr;
    }
    json root;
    try {
        // Syntax errors are caught here on their own, so the message says the text is not JSON and
        // adds the library's detail.
        root = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("it is not valid JSON (") + e.what() + ")";
        return nullptr;
    }

    Context context;
    context.data = std::make_shared<SkeletonData>();
    // The atlas is attached before any section is read, because readAttachment looks region names
    // up in it.
    context.data->atlas = std::move(atlas);
    context.data->sourceName = sourceName;
    context.scale = scale;
    context.sourceName = sourceName;
    try {
        requireObject(root, "the file");
        if (stringMember(root, "format", "", "") != kFormat) {
            fail("format", std::string("is not ") + inQuotes(kFormat));
        }
        if (intMember(root, "version", "", 0) != kVersion) {
            fail("version", "is not " + std::to_string(kVersion));
        }
        // Order matters: slots name bones, skins name slots, the setup-attachment check searches
        // skins, and animations name bones, slots, skin attachments and events, all of which must
        // already be indexed.
        readBones(context, listMember(root, "bones", ""));
        readSlots(context, listMember(root, "slots", ""));
        readSkins(context, listMember(root, "skins", ""));
        // Setup attachments can only be checked now, since skins are read after slots; each must
        // belong to its slot in at least one skin.
        const auto& slots = context.data->slots;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].attachment.empty()) {
                checkAttachmentName(context, i, slots[i].attachment, at(at("slots", i), "attachment"));
            }
        }
        readEvents(context, listMember(root, "events", ""));
        readAnimations(context, listMember(root, "animations", ""));
    } catch (const FormatError& e) {
        error = e.what();
        return nullptr;
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Only a fully read file is returned; after any error the partly filled data is dropped along
    // with the Context.
    return context.data;
}

std::shared_ptr<const SkeletonData> SkeletonDataReader::readFile(const std::filesystem::path& path,
                                                                 std::shared_ptr<const Atlas> atlas, double scale,
                                                                 std::string& error)
{
    // The file is read with kMaxFileBytes as its limit; its path then becomes the source name for
    // warnings and getSourceName().
    const auto text = TextFile::read(path, kMaxFileBytes, error);
    if (!text) {
        return nullptr;
    }
    return read(*text, std::move(atlas), scale, path.string(), error);
}

void SkeletonDataReader::readBones(Context& context, const json& list)
{
    SkeletonData& data = *context.data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = at("bones", i);
        const json& item = requireObject(list[i], path);
        BoneData bone;
        bone.name = nameMember(item, "name", path);
        // Duplicate names are an error; otherwise emplace would keep the first index and the later
        // bone could never be found by name.
        if (data.boneIndex.count(bone.name) != 0) {
            fail(at(path, "name"), inQuotes(bone.name) + " is used by an earlier bone");
        }
        // A parent must be a bone listed earlier, since only those are indexed yet; every parent
        // index is therefore below its child's, and a bone without parent keeps BoneData's
        // default.
        const std::string parent = stringMember(item, "parent", path, "");
        if (!parent.empty()) {
            const auto found = data.findBone(parent);
            if (!found) {
                fail(at(path, "parent"), inQuotes(parent) + " is not an earlier bone");
            }
            bone.parent = static_cast<int>(*found);
        }
        // With scale 0.5, x 40 and length 100 become 20 and 50, while rotation 30 and scaleX 2
        // stay as they are.
        bone.x = numberMember(item, "x", path, 0.0) * context.scale;
        bone.y = numberMember(item, "y", path, 0.0) * context.scale;
        bone.rotation = numberMember(item, "rotation", path, 0.0);
        bone.scaleX = numberMember(item, "scaleX", path, 1.0);
        bone.scaleY = numberMember(item, "scaleY", path, 1.0);
        bone.length = numberMember(item, "length", path, 0.0) * context.scale;
        // The index entry is the vector's size before push_back, which is the position the bone is
        // about to take.
        data.boneIndex.emplace(bone.name, data.bones.size());
        data.bones.push_back(std::move(bone));
    }
}

void SkeletonDataReader::readSlots(Context& context, const json& list)
{
    SkeletonData& data = *context.data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = at("slots", i);
        const json& item = requireObject(list[i], path);
        SlotData slot;
        slot.name = nameMember(item, "name", path);
        if (data.slotIndex.count(slot.name) != 0) {
            fail(at(path, "name"), inQuotes(slot.name) + " is used by an earlier slot");
        }
        // Unlike a parent, a slot's bone is required and may be any bone, since all bones are read
        // by now.
        const std::string bone = nameMember(item, "bone", path);
        const auto found = data.findBone(bone);
        if (!found) {
            fail(at(path, "bone"), inQuotes(bone) + " is not a bone");
        }
        slot.bone = *found;
        // The setup attachment name is kept as text here; read() checks it against the skins after
        // readSkins.
        slot.attachment = stringMember(item, "attachment", path, "");
        // A slot without a colour is white.
        slot.color = colorMember(item, "color", path, Color::white());
        data.slotIndex.emplace(slot.name, data.slots.size());
        data.slots.push_back(std::move(slot));
    }
}

void SkeletonDataReader::readSkins(Context& context, const json& list)
{
    SkeletonData& data = *context.data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = at("skins", i);
        const json& item = requireObject(list[i], path);
        Skin skin(nameMember(item, "name", path));
        if (data.skinIndex.count(skin.getName()) != 0) {
            fail(at(path, "name"), inQuotes(skin.getName()) + " is used by an earlier skin");
        }
        const json& attachments = listMember(item, "attachments", path);
        for (std::size_t j = 0; j < attachments.size(); ++j) {
            const std::string attachmentPath = at(at(path, "attachments"), j);
            const json& entry = requireObject(attachments[j], attachmentPath);
            const std::string slotName = nameMember(entry, "slot", attachmentPath);
            const auto slot = data.findSlot(slotName);
            if (!slot) {
                fail(at(attachmentPath, "slot"), inQuotes(slotName) + " is not a slot");
            }
            Attachment attachment = readAttachment(context, entry, attachmentPath);
            // The name is copied before the move because the error message still needs it after
            // addAttachment has taken the attachment.
            const std::string name = attachment.name;
            // A false result is reported as the same attachment name listed twice for that slot in
            // this skin.
            if (!skin.addAttachment(*slot, std::move(attachment))) {
                fail(at(attachmentPath, "name"),
                     inQuotes(name) + " is listed twice for the slot " + inQuotes(slotName));
            }
        }
        data.skinIndex.emplace(skin.getName(), data.skins.size());
        data.skins.push_back(std::move(skin));
    }
}

Attachment SkeletonDataReader::readAttachment(Context& context, const json& item, const std::string& path)
{
    Attachment attachment;
    attachment.name = nameMember(item, "name", path);
    // Without a region member, the region is looked up by the attachment's own name.
    attachment.regionName = stringMember(item, "region", path, attachment.name);
    attachment.color = colorMember(item, "color", path, Color::white());
    const std::string type = stringMember(item, "type", path, "region");
    if (type != "region" && type != "mesh") {
        fail(at(path, "type"), "is not \"region\" or \"mesh\"");
    }
    attachment.type = type == "mesh" ? Attachment::Type::Mesh : Attachment::Type::Region;

    // With no atlas or no such region, region and page keep Attachment's defaults, the name is
    // warned about once, and the texture coordinates below span the whole unit square.
    const Atlas* atlas = context.data->atlas.get();
    const AtlasRegion* region = nullptr;
    if (atlas != nullptr) {
        if (const auto index = atlas->findRegion(attachment.regionName)) {
            attachment.region = *index;
            region = &atlas->getRegions()[*index];
            attachment.page = region->page;
        }
    }
    if (region == nullptr && context.reportedRegions.insert(attachment.regionName).second) {
        spdlog::warn("The skeleton {} names the region \"{}\", which its atlas lacks; it is not drawn",
                     context.sourceName, attachment.regionName);
    }
    // Texture coordinates of the region on its page (v from the top).
    double u0 = 0.0, v0 = 0.0, u1 = 1.0, v1 = 1.0;
    if (region != nullptr) {
        const AtlasPage& page = atlas->getPages()[region->page];
        // Region pixels become fractions of the page, v counted from the top: a 32 by 32 region at
        // (64, 0) on a 256 by 128 page gives u from 0.25 to 0.375 and v from 0 to 0.25.
        u0 = static_cast<double>(region->x) / page.width;
        v0 = static_cast<double>(region->y) / page.height;
        u1 = static_cast<double>(region->x + region->width) / page.width;
        v1 = static_cast<double>(region->y + region->height) / page.height;
    }

    if (attachment.type == Attachment::Type::Mesh) {
        std::vector<double> vertices = numberList(item, "vertices", path);
        const std::vector<double> uvs = numberList(item, "uvs", path);
        const json& triangles = listMember(item, "triangles", path);
        // A mesh needs at least three x, y pairs, one u, v pair per vertex and whole triangles;
        // all three lists are read before these checks.
        if (vertices.size() < 6 || vertices.size() % 2 != 0) {
            fail(at(path, "vertices"), "needs x, y pairs for at least three vertices");
        }
        if (uvs.size() != vertices.size()) {
            fail(at(path, "uvs"), "needs one u, v pair per vertex");
        }
        if (triangles.empty() || triangles.size() % 3 != 0) {
            fail(at(path, "triangles"), "needs three vertex indices per triangle");
        }
        const std::size_t vertexCount = vertices.size() / 2;
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const json& index = triangles[i];
            // Each index must be an integer from 0 to the vertex count minus one: with four
            // vertices, 0 to 3 pass and 4 fails.
            if (!index.is_number_integer() || index.get<std::int64_t>() < 0
                || static_cast<std::uint64_t>(index.get<std::int64_t>()) >= vertexCount) {
                fail(at(at(path, "triangles"), i), "is not the index of a vertex");
            }
            attachment.triangles.push_back(static_cast<int>(index.get<std::int64_t>()));
        }
        // Only vertices are scaled, and only after every check has passed; triangle indices and
        // uvs stay as read.
        for (double& value : vertices) {
            value *= context.scale;
        }
        attachment.vertices = std::move(vertices);
        attachment.uvs.reserve(uvs.size());
        // File uvs are fractions of the region and are mapped onto the page: with the region
        // above, (0.5, 0.5) becomes (0.3125, 0.125).
        for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) {
            attachment.uvs.push_back(u0 + uvs[i] * (u1 - u0));
            attachment.uvs.push_back(v0 + uvs[i + 1] * (v1 - v0));
        }
        return attachment;
    }

    // A region attachment's size defaults to its region's pixel size before scaling; without a
    // region it is 0 by 0, which puts all four corners on the offset point.
    const double defaultWidth = region != nullptr ? region->width : 0.0;
    const double defaultHeight = region != nullptr ? region->height : 0.0;
    const double width = numberMember(item, "width", path, defaultWidth) * context.scale;
    const double height = numberMember(item, "height", path, defaultHeight) * context.scale;
    const double x = numberMember(item, "x", path, 0.0) * context.scale;
    const double y = numberMember(item, "y", path, 0.0) * context.scale;
    // The file gives rotation in degrees; it turns the quad around its offset after scaleX and
    // scaleY have stretched it.
    const double radians = numberMember(item, "rotation", path, 0.0) * std::numbers::pi / 180.0;
    const double scaleX = numberMember(item, "scaleX", path, 1.0);
    const double scaleY = numberMember(item, "scaleY", path, 1.0);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Corners: bottom left, bottom right, top left, top right.
    const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}};
    // Each corner is stretched, rotated, then moved by the offset: with width 10, height 20,
    // rotation 90 and offset 0, the bottom-left corner (-5, -10) lands at about (10, -5).
    for (const auto& corner : corners) {
        const double cx = corner[0] * width * scaleX;
        const double cy = corner[1] * height * scaleY;
        attachment.vertices.push_back(x + cx * cosine - cy * sine);
        attachment.vertices.push_back(y + cx * sine + cy * cosine);
    }
    // Bottom corners take v1 and top corners v0 because v counts down from the top of the page.
    attachment.uvs = {u0, v1, u1, v1, u0, v0, u1, v0};
    // Two triangles share the bottom-right to top-left diagonal: bottom left, bottom right, top
    // left, then top left, bottom right, top right.
    attachment.triangles = {0, 1, 2, 2, 1, 3};
    return attachment;
}

void SkeletonDataReader::checkAttachmentName(Context& context, std::size_t slot, const std::string& name,
                                             const std::string& path)
{
    // Any skin will do, the default one or another, as long as it defines the name for this very
    // slot.
    for (const Skin& skin : context.data->skins) {
        if (skin.getAttachment(slot, name) != nullptr) {
            return;
        }
    }
    fail(path,
         inQuotes(name) + " is not an attachment of the slot " + inQuotes(context.data->slots[slot].name)
             + " in any skin");
}

void SkeletonDataReader::readEvents(Context& context, const json& list)
{
    SkeletonData& data = *context.data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = at("events", i);
        const json& item = requireObject(list[i], path);
        EventData event;
        event.name = nameMember(item, "name", path);
        if (data.eventIndex.count(event.name) != 0) {
            fail(at(path, "name"), inQuotes(event.name) + " is used by an earlier event");
        }
        // An event's int is a default: event keys in animations that give no int of their own take
        // it.
        event.intValue = intMember(item, "int", path, 0);
        data.eventIndex.emplace(event.name, data.events.size());
        data.events.push_back(std::move(event));
    }
}

void SkeletonDataReader::readAnimations(Context& context, const json& list)
{
    SkeletonData& data = *context.data;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = at("animations", i);
        Animation animation = readAnimation(context, requireObject(list[i], path), path);
        // The duplicate check follows readAnimation, so errors inside a second animation of the
        // same name are reported before the duplicate itself.
        if (data.animationIndex.count(animation.getName()) != 0) {
            fail(at(path, "name"), inQuotes(animation.getName()) + " is used by an earlier animation");
        }
        data.animationIndex.emplace(animation.getName(), data.animations.size());
        data.animations.push_back(std::move(animation));
    }
}

Animation SkeletonDataReader::readAnimation(Context& context, const json& item, const std::string& path)
{
    const SkeletonData& data = *context.data;
    const std::string name = nameMember(item, "name", path);
    // latest gathers the largest key time over every timeline and event key of this animation and
    // becomes its duration unless the file gives a longer one.
    double latest = 0.0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SkeletonEvent> events;

    const json& bones = listMember(item, "bones", path);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::string bonePath = at(at(path, "bones"), i);
        const json& entry = requireObject(bones[i], bonePath);
        const std::string boneName = nameMember(entry, "bone", bonePath);
        const auto bone = data.findBone(boneName);
        if (!bone) {
            fail(at(bonePath, "bone"), inQuotes(boneName) + " is not a bone");
        }
        struct Kind {
            const char* key;
            BoneTimeline::Property property;
        };
        // A bone entry may hold rotate, translate and scale key lists; each non-empty one becomes
        // its own timeline, so one entry yields up to three.
        for (const Kind kind :
             {Kind{"rotate", BoneTimeline::Property::Rotate}, Kind{"translate", BoneTimeline::Property::Translate},
              Kind{"scale", BoneTimeline::Property::Scale}}) {
            const json& keys = listMember(entry, kind.key, bonePath);
            std::vector<BoneKeyframe> frames;
            // Key order is checked within one list only: previous restarts at 0 for each kind, so
            // rotate and translate keys need not line up.
            double previous = 0.0;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string keyPath = at(at(bonePath, kind.key), k);
                const json& key = requireObject(keys[k], keyPath);
                BoneKeyframe frame;
                // keyTime checks the new time against previous and returns it, and that time
                // becomes previous for the next key.
                frame.time = previous = keyTime(key, keyPath, previous, latest);
                frame.curve = curveMember(key, keyPath);
                switch (kind.property) {
                case BoneTimeline::Property::Rotate:
                    // Rotation keys carry only an angle, kept in x; translation is scaled like
                    // bone positions, while scale keys default to 1 and are not scaled.
                    frame.x = numberMember(key, "angle", keyPath, 0.0);
                    break;
                case BoneTimeline::Property::Translate:
                    frame.x = numberMember(key, "x", keyPath, 0.0) * context.scale;
                    frame.y = numberMember(key, "y", keyPath, 0.0) * context.scale;
                    break;
                case BoneTimeline::Property::Scale:
                    frame.x = numberMember(key, "x", keyPath, 1.0);
                    frame.y = numberMember(key, "y", keyPath, 1.0);
                    break;
                }
                frames.push_back(frame);
            }
            if (!frames.empty()) {
                boneTimelines.emplace_back(*bone, kind.property, std::move(frames));
            }
        }
    }

    const json& slots = listMember(item, "slots", path);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string slotPath = at(at(path, "slots"), i);
        const json& entry = requireObject(slots[i], slotPath);
        const std::string slotName = nameMember(entry, "slot", slotPath);
        const auto slot = data.findSlot(slotName);
        if (!slot) {
            fail(at(slotPath, "slot"), inQuotes(slotName) + " is not a slot");
        }
        const json& attachmentKeys = listMember(entry, "attachment", slotPath);
        std::vector<AttachmentKeyframe> attachmentFrames;
        double previous = 0.0;
        for (std::size_t k = 0; k < attachmentKeys.size(); ++k) {
            const std::string keyPath = at(at(slotPath, "attachment"), k);
            const json& key = requireObject(attachmentKeys[k], keyPath);
            AttachmentKeyframe frame;
            frame.time = previous = keyTime(key, keyPath, previous, latest);
            // An attachment key must name its attachment, "" to show none; only non-empty names
            // are checked against the slot's skins.
            if (find(key, "name") == nullptr) {
                fail(at(keyPath, "name"), "is missing (use \"\" for none)");
            }
            frame.name = stringMember(key, "name", keyPath, "");
            if (!frame.name.empty()) {
                checkAttachmentName(context, *slot, frame.name, at(keyPath, "name"));
            }
            attachmentFrames.push_back(std::move(frame));
        }
        if (!attachmentFrames.empty()) {
            attachmentTimelines.emplace_back(*slot, std::move(attachmentFrames));
        }
        const json& colorKeys = listMember(entry, "color", slotPath);
        std::vector<ColorKeyframe> colorFrames;
        // Colour keys are ordered on their own, apart from the attachment keys of the same slot.
        previous = 0.0;
        for (std::size_t k = 0; k < colorKeys.size(); ++k) {
            const std::string keyPath = at(at(slotPath, "color"), k);
            const json& key = requireObject(colorKeys[k], keyPath);
            ColorKeyframe frame;
            frame.time = previous = keyTime(key, keyPath, previous, latest);
            // A colour key must give its colour, while a slot's setup colour may be omitted.
            if (find(key, "color") == nullptr) {
                fail(at(keyPath, "color"), "is missing");
            }
            frame.color = colorMember(key, "color", keyPath, Color::white());
            frame.curve = curveMember(key, keyPath);
            colorFrames.push_back(frame);
        }
        if (!colorFrames.empty()) {
            colorTimelines.emplace_back(*slot, std::move(colorFrames));
        }
    }

    const json& eventKeys = listMember(item, "events", path);
    for (std::size_t i = 0; i < eventKeys.size(); ++i) {
        const std::string keyPath = at(at(path, "events"), i);
        const json& key = requireObject(eventKeys[i], keyPath);
        SkeletonEvent event;
        // Event keys are not ordered against each other: previous stays 0, so any non-negative
        // time passes, but each still counts toward latest.
        double unordered = 0.0;
        event.time = keyTime(key, keyPath, unordered, latest);
        event.name = nameMember(key, "name", keyPath);
        const EventData* known = data.findEvent(event.name);
        if (known == nullptr) {
            fail(at(keyPath, "name"), inQuotes(event.name) + " is not an event");
        }
        // An event key without an int takes the int declared for the event.
        event.intValue = intMember(key, "int", keyPath, known->intValue);
        events.push_back(std::move(event));
    }

    // Keys at 0.5 and 1.2 with no duration give 1.2; a duration of 2 is kept, while 1.0 fails.
    double duration = latest;
    if (find(item, "duration") != nullptr) {
        duration = numberMember(item, "duration", path, latest);
        if (duration < latest) {
            fail(at(path, "duration"), "is shorter than the animation's last key");
        }
    }
    // Timelines are collected first and added once the duration is known, since Animation takes
    // its name and duration at construction.
    Animation animation(name, duration);
    for (auto& timeline : boneTimelines) {
        animation.addBoneTimeline(std::move(timeline));
    }
    for (auto& timeline : attachmentTimelines) {
        animation.addAttachmentTimeline(std::move(timeline));
    }
    for (auto& timeline : colorTimelines) {
        animation.addColorTimeline(std::move(timeline));
    }
    for (auto& event : events) {
        animation.addEvent(std::move(event));
    }
    return animation;
}

} // namespace quorvane
