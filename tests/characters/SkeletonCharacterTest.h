#pragma once
// Skeleton characters for the tests, built from the bundle's skeletons with
// the registrations their game classes use: TikTok (three idle loops, the
// last may always play, and three damage stages) and variants of it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTest.h"
#include "characters/CharacterContext.h"
#include "characters/LifeStatus.h"
#include "characters/SkeletonCharacter.h"
#include "characters/animation/AnimationType.h"
#include "platform/skeleton/SkeletonNode.h"

namespace quorvane {

class SkeletonCharacterTest : public CharacterTest {
protected:
    // Seconds of the tiktok skeleton's animations.
    static constexpr double kIdleLoop = 2.0;
    static constexpr double kHit = 1.0;
    static constexpr double kDeath = 1.2;

    struct Options {
        bool idles = true;
        bool damage = true;
        bool surprise = false;
    };

    std::shared_ptr<SkeletonCharacter> makeTikTok(Options options)
    {
        auto character = std::make_shared<SkeletonCharacter>();
        character->setName("tiktok");
        if (options.idles) {
            character->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
            character->addAnimation("antenna_glow", false, AnimationTypeIdle, LifeStatusAny);
            character->addAnimation("blue_red_eye", true, AnimationTypeIdle, LifeStatusAny);
        }
        if (options.damage) {
            character->addAnimation("rt_hand", false, AnimationTypeDamage, LifeStatusFirstHit);
            character->addAnimation("lt_hand", false, AnimationTypeDamage, LifeStatusSecondHit);
            character->addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
        }
        if (options.surprise) {
            character->addAnimation("attack", false, AnimationTypeSurprise, LifeStatusAny);
        }
        character->onAfterInit();
        character->addToParent(*scene, 1);
        return character;
    }
    std::shared_ptr<SkeletonCharacter> makeTikTok() { return makeTikTok(Options{}); }

    // The animation on the track, "" when the track is empty.
    static std::string playing(const SkeletonCharacter& character, int track)
    {
        const TrackEntry* entry = character.skeletonNode()->getState().getCurrent(track);
        return entry ? entry->name : "";
    }

    // Queues the stage with a callback that notes "<data>@<seconds>".
    void enqueue(SkeletonCharacter& character, int lifeStatus, const std::string& data)
    {
        character.enqueueAnimationForEvent(
            AnimationTypeDamage, lifeStatus, callbackTarget,
            [this](const std::any& object) {
                notes.push_back(std::any_cast<std::string>(object) + "@" + formatSeconds(clock().now() - origin));
            },
            data);
    }

    static std::string formatSeconds(double seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", seconds);
        return text;
    }

    std::shared_ptr<int> callbackTarget = std::make_shared<int>(0);
    // Callback times are noted from here.
    double origin = 0.0;
    std::vector<std::string> notes;
};

} // namespace quorvane
