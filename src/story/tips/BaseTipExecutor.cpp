/*
 * Shared base of the tip executors. executeFor records the scene, the level strategy, the merged
 * parameters and the student's candies; getFormattedText and getVoices then use these to fill text
 * and voice lists. Voice lists go through three steps in order: the Unknown-level trim, marker
 * expansion, then the singular candy at position 2. runAfterDuration schedules a tip step on the
 * scene node after the tip's duration; onBeforeExit clears the scene so that such steps no longer
 * run.
 */
#include "story/tips/BaseTipExecutor.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "board/DefaultSceneStrategy.h"
#include "board/SceneStrategy.h"
#include "board/TipRunner.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/Placeholder.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "story/frames/ConversationFrameData.h"
#include "story/speech/SpeechBubble.h"
#include "story/tips/TipScene.h"

namespace quorvane {

namespace {
// Voices of the "Unknown" level drop their first four when there are more than three.
constexpr std::size_t kUnknownActShortList = 3;
// Example: seven voices lose the first four and keep three; four voices lose all four and leave an
// empty list.
constexpr std::size_t kUnknownActDropped = 4;
constexpr std::size_t kCandiesVoiceIndex = 2;
constexpr std::int64_t kSpokenWhole = 100;

std::string withName(const char* format, const std::string& name)
{
    return Placeholder::fillFirst(format, "%@", name);
}

void replaceAll(std::string& text, const std::string& key, const std::string& value)
{
    if (key.empty()) {
        return;
    }
    // The search resumes after the inserted value, so a value that contains the key is not
    // replaced again and the loop ends. Example: key "x" with value "xx" turns "axb" into "axxb".
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
}

// The integer a parameter text starts with; 0 when it holds none.
std::int64_t leadingInteger(const std::string& text)
{
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return 0;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    // std::from_chars takes an optional minus sign and digits, so "42 apples" gives 42, "-3" gives
    // -3, and "+5" or "abc" give 0.
    return error == std::errc() ? value : 0;
}
} // namespace

void BaseTipExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                 const Parameters& gameParameters, const TipStudent& student)
{
    // Counted so that isValidFor accepts this executor only before its first run.
    ++executionCount;
    this->scene = &scene;
    this->sceneStrategy = sceneStrategy;
    totalCandiesForStudent = student.totalCandies;
    parameters = gameParameters;
    if (sceneStrategy) {
        // A level key replaces a game key of the same name.
        for (const auto& [key, value] : sceneStrategy->getParameters()) {
            parameters[key] = value;
        }
    }
}

bool BaseTipExecutor::isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>&, int totalAttempts, int,
                                 const TipStudent&)
{
    return executionCount == 0 && data.isValidTimes(totalAttempts, scene.getPlayMode());
}

void BaseTipExecutor::onBeforeExit()
{
    scene = nullptr;
    parameters.clear();
}

std::optional<BaseTipExecutor::VoiceList> BaseTipExecutor::getVoices(const ConversationFrameData& conversation) const
{
    std::optional<VoiceList> voices = conversation.getVoices();
    if (!voices) {
        return std::nullopt;
    }
    const auto* level = dynamic_cast<const DefaultSceneStrategy*>(sceneStrategy.get());
    // The trim runs before marker expansion, so it counts the list as the frame wrote it.
    if (level && level->act() == std::optional<std::string>(UnknownAct) && voices->size() > kUnknownActShortList) {
        voices->erase(voices->begin(),
                      voices->begin() + static_cast<std::ptrdiff_t>(std::min(kUnknownActDropped, voices->size())));
    }
    replaceVariables(*voices);
    candyOrCandies(*voices);
    return voices;
}

void BaseTipExecutor::replaceVariables(VoiceList& voices) const
{
    for (std::size_t index = 0; index < voices.size();) {
        const std::optional<std::string>& entry = voices[index];
        if (!entry || entry->empty() || entry->front() != '#') {
            ++index;
            continue;
        }
        std::optional<VoiceList> replacement = voicesForMarker(*entry);
        if (!replacement) {
            ++index;
            continue;
        }
        voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
        // A marker with no replacement stays as it is; one with a replacement is swapped in place
        // for its voices, so an answer of 345 turns one marker into three entries.
        voices.insert(voices.begin() + static_cast<std::ptrdiff_t>(index), replacement->begin(), replacement->end());
        // What was put in is not looked at again.
        index += replacement->size();
    }
}

void BaseTipExecutor::candyOrCandies(VoiceList& voices) const
{
    // This is checked after replaceVariables, so position 2 counts in the expanded list: a marker
    // that expands to several voices before it shifts which entry is tested.
    if (remainingCandies() == 1 && voices.size() > kCandiesVoiceIndex
        && voices[kCandiesVoiceIndex] == std::optional<std::string>(CandiesVoice)) {
        voices[kCandiesVoiceIndex] = CandyVoice;
    }
}

std::string BaseTipExecutor::getFormattedText(const std::string& text) const
{
    std::string formatted = text;
    // Parameters go first, so a parameter value holding the candies or villain marker gets those
    // filled in too; the singular swap runs last, after the count is written.
    for (const auto& [key, value] : parameters) {
        replaceAll(formatted, key, value);
    }
    const std::int64_t remaining = remainingCandies();
    replaceAll(formatted, CandiesMarker, std::to_string(remaining));
    replaceAll(formatted, Ruveduz1Marker, ruveduzName());
    if (remaining == 1) {
        replaceAll(formatted, OneMoreCandies, OneMoreCandy);
    }
    return formatted;
}

std::int64_t BaseTipExecutor::remainingCandies() const
{
    const std::int64_t target = sceneStrategy ? sceneStrategy->getTotalCandiesToCollect() : 0;
    // Example: 10 candies to collect and 7 collected give 3. With no strategy the target is 0 and
    // the result is minus the student's total.
    return target - totalCandiesForStudent;
}

BaseTipExecutor::VoiceList BaseTipExecutor::spokenNumber(std::int64_t n)
{
    if (n < kSpokenWhole) {
        return {numberVoice(n)};
    }
    VoiceList voices;
    // Thousands, hundreds and the rest below 100, each voiced only when above zero: 2345 gives
    // 2000, 300 and 45; 1050 gives 1000 and 50; 12345 gives 12000, 300 and 45.
    for (const std::int64_t part : {n / 1000 * 1000, n % 1000 / 100 * 100, n % 100}) {
        if (part > 0) {
            voices.emplace_back(numberVoice(part));
        }
    }
    return voices;
}

std::string BaseTipExecutor::numberVoice(std::int64_t n)
{
    return Placeholder::fillFirst(NumberVoiceFormat, "%d", std::to_string(n));
}

void BaseTipExecutor::runAfterDuration(std::function<void(BaseTipExecutor&)> step)
{
    if (!scene) {
        return;
    }
    // The step holds the tip only weakly and also checks the scene, so a tip released or exited
    // before the delay ends does nothing; a negative duration is waited as 0.
    std::weak_ptr<BaseTipExecutor> weakTip = shared_from_this();
    auto act = CallFunc::create(weakTip, [weakTip, step = std::move(step)] {
        if (auto tip = weakTip.lock(); tip && tip->scene) {
            tip->onTipExecuting();
            step(*tip);
        }
    });
    scene->getSceneNode().runAction(
        Sequence::create({DelayTime::create(static_cast<double>(std::max(0, data.duration()))), act}));
}

void BaseTipExecutor::stopAllVoices()
{
    QuorvaneCocosUtil::getSharedInstance().stopVoices();
}

double BaseTipExecutor::tipFontSize()
{
    return static_cast<double>(QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechBubble::SpeechFontUnits));
}

std::optional<BaseTipExecutor::VoiceList> BaseTipExecutor::voicesForMarker(const std::string& entry) const
{
    if (entry == AnswerVoiceMarker) {
        // A missing answer reads as "0", which spokenNumber voices as the single number 0.
        return spokenNumber(leadingInteger(parameter(TipRunner::AnswerParameter).value_or("0")));
    }
    if (entry == CandiesRemainingVoiceMarker) {
        return VoiceList{numberVoice(remainingCandies())};
    }
    if (entry == MonsterVoiceMarker) {
        return VoiceList{withName(MonsterVoiceFormat, ruveduzName())};
    }
    if (entry == PauseVoiceMarker) {
        return VoiceList{PauseVoice};
    }
    if (entry == ResultTypeVoiceMarker) {
        // The instruction's voice file is named by the result type without
        // its spaces.
        std::string type = parameter(TipRunner::ResultTypeParameter).value_or("");
        std::erase(type, ' ');
        return VoiceList{withName(InstructionVoiceFormat, type)};
    }
    if (entry == PurposeVoiceMarker) {
        // The purpose line is looked up with the marker text itself as the parameter key.
        if (auto purpose = parameter(PurposeVoiceMarker)) {
            return VoiceList{*purpose};
        }
        // No purpose line given: the child is told whom this level is about,
        // its other character when it has one, else its villain.
        const std::optional<std::string> other = sceneStrategy ? sceneStrategy->getOtherCharacterName() : std::nullopt;
        const std::string target = other && !other->empty() ? *other : ruveduzName();
        return VoiceList{ToDefeatVoice, withName(MonsterVoiceFormat, target)};
    }
    return std::nullopt;
}

std::optional<std::string> BaseTipExecutor::parameter(const std::string& key) const
{
    const auto found = parameters.find(key);
    return found == parameters.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::string BaseTipExecutor::ruveduzName() const
{
    // Empty when there is no strategy or when the level names no villain character.
    return sceneStrategy ? sceneStrategy->getRuveduzCharacter().value_or("") : std::string();
}

} // namespace quorvane
