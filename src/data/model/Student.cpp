#include "data/model/Student.h"

#include <cctype>
#include <locale.h>
#include <utility>
#include <wctype.h>

#include "data/model/Grade.h"
#include "data/model/User.h"

namespace quorvane {

EntityDescription Student::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<Student>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::login);
    entity.addAttribute(Attributes::firstname);
    entity.addAttribute(Attributes::lastname);
    entity.addAttribute(Attributes::gender);
    entity.addAttribute(Attributes::totalCandies);
    entity.addAttribute(Attributes::remoteId);
    entity.addAttribute(Attributes::isSynced);
    entity.addToOne(Relationships::grade.name, "Grade");
    entity.addToOne(Relationships::primaryCoach.name, "User");
    entity.addIndex({Attributes::login.name});
    return entity;
}

std::shared_ptr<Grade> Student::grade() const
{
    return relatedObject<Grade>(Relationships::grade.name);
}

void Student::setGrade(const std::shared_ptr<Grade>& value)
{
    setObjectForKey(Relationships::grade.name, value);
}

std::shared_ptr<User> Student::primaryCoach() const
{
    return relatedObject<User>(Relationships::primaryCoach.name);
}

void Student::setPrimaryCoach(const std::shared_ptr<User>& value)
{
    setObjectForKey(Relationships::primaryCoach.name, value);
}

namespace {
// Lower-cases one code point; letters without a lower case stay as they are.
char32_t lowercased(char32_t codePoint)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8) {
        return codePoint < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(codePoint))) : codePoint;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(codePoint), utf8));
}

void appendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `index`; nullopt for a byte that
// does not start one (such bytes are copied unchanged).
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text, std::size_t index)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return std::make_pair(static_cast<char32_t>(lead), std::size_t{1});
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (index + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(index + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (byte(index + i) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::make_pair(codePoint, length);
}
} // namespace

std::string Student::lowercaseLogin(std::string_view login)
{
    std::string result;
    result.reserve(login.size());
    for (std::size_t index = 0; index < login.size();) {
        const auto decoded = decodeUtf8(login, index);
        if (!decoded) {
            result += login[index++];
            continue;
        }
        appendUtf8(result, lowercased(decoded->first));
        index += decoded->second;
    }
    return result;
}

std::shared_ptr<Student> Student::findByLogin(std::string_view login, const Context& context)
{
    return fetchUniqueWithPredicate(key(Attributes::login) == lowercaseLogin(login), context);
}

std::shared_ptr<Student> Student::findByLogin(std::string_view login)
{
    return findByLogin(login, defaultContext());
}

void Student::updateCandiesCountFor(std::int32_t studentId, std::int32_t candies)
{
    const Context context = CoreDataStore::mainQueueContext();
    context->performBlock([context, studentId, candies] {
        if (auto student = findByEntityId(studentId, context)) {
            student->setTotalCandies(candies);
            context->save();
        }
    });
}

std::shared_ptr<Student> Student::updateGradeForStudent(std::int32_t studentId, std::int32_t gradeId)
{
    const Context context = CoreDataStore::mainQueueContext();
    std::shared_ptr<Student> student;
    context->performBlockAndWait([&] {
        student = findByEntityId(studentId, context);
        if (!student) {
            return;
        }
        student->setGrade(Grade::findByEntityId(gradeId, context));
        context->save();
    });
    return student;
}

} // namespace quorvane
