/*
 * Fills a bench store with a reporting history: four domains, twenty skills each behind its own
 * topic, and sixty skill types spread over the skills. Each of twenty-one learners gets a summary
 * row for every skill type and an enabled switch row for every domain. All 5,000 ended plays go to
 * learner 1, each with two play skills of ten answers. Constructing a ReportStore registers its
 * context as the default before filling, and destroying it sets the default to null, so only one
 * should live at a time.
 */
#pragma once
// The history of the report benchmarks: a learner (entityId 1, login
// "learner1") with 100,000 recorded answers among 20 other learners, each
// with a summary of each of 60 skill types over 20 named skills in 4 domains.
// The store's context is the one the record classes use while it lives.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "data/model/Domain.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {
namespace reportbench {

constexpr int kDomains = 4;
constexpr int kSkills = 20;
constexpr int kSkillTypes = 60;
constexpr int kLearners = 21; // the reported learner (1) and 20 others
constexpr int kPlays = 5'000;
constexpr int kSkillTypesPerPlay = 2;
constexpr int kAnswerRows = 100'000;
// Integer division gives 100,000 / (5,000 x 2) = 10; the answer total stays exact only while the
// product divides it evenly.
constexpr int kAnswersPerPlaySkill = kAnswerRows / (kPlays * kSkillTypesPerPlay);

// The bench store with the report's history, its context registered as the
// one the record classes use.
class ReportStore : public BenchStore {
public:
    ReportStore()
    {
        // Registered before the rows are made, so the default context already points here during
        // the fill and for the whole life of the store.
        ManagedObjectContext::setDefaultContext(context);
        fillHistory();
    }
    // Sets the default to null rather than back to whatever it was before construction.
    ~ReportStore() { ManagedObjectContext::setDefaultContext(nullptr); }

private:
    void fillHistory()
    {
        std::vector<std::shared_ptr<Domain>> domains;
        for (int id = 1; id <= kDomains; ++id) {
            auto domain = Domain::createManagedObjectInContext(context);
            domain->setEntityId(id);
            domains.push_back(domain);
        }
        std::vector<std::shared_ptr<Skill>> skills;
        for (int id = 1; id <= kSkills; ++id) {
            auto topic = Topic::createManagedObjectInContext(context);
            topic->setEntityId(id);
            // Topics cycle over the domains by id modulo 4: skill 1 goes to the second domain and
            // skill 4 to the first.
            topic->setDomain(domains[static_cast<std::size_t>(id % kDomains)]);
            auto skill = Skill::createManagedObjectInContext(context);
            skill->setEntityId(id);
            skill->setTopic(topic);
            // Names as the curriculum gives them, so the views have text to lay out.
            topic->setName("Topic " + std::to_string(id));
            topic->setSequence(id);
            skill->setName("Addition Without Carry within " + std::to_string(id * 10));
            skills.push_back(skill);
        }
        std::vector<std::shared_ptr<SkillType>> skillTypes;
        for (int id = 1; id <= kSkillTypes; ++id) {
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(id);
            // The sequence runs against the id (skill type 1 gets 59, skill type 60 gets 0), so
            // sorting by sequence reverses the creation order.
            skillType->setSequence(kSkillTypes - id);
            // Each skill gets three skill types: skill 1 (index 1) gets types 1, 21 and 41, and
            // skill 20 (index 0) gets 20, 40 and 60.
            skillType->setSkill(skills[static_cast<std::size_t>(id % kSkills)]);
            skillTypes.push_back(skillType);
        }
        const char* statuses[] = {RecordStatus::COMPLETED, RecordStatus::IN_PROGRESS, RecordStatus::NOT_STARTED};
        int summaryId = 0;
        int switchId = 0;
        std::shared_ptr<Student> reported;
        for (int learner = 1; learner <= kLearners; ++learner) {
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(learner);
            student->setLogin("learner" + std::to_string(learner));
            student->setFirstname("Learner " + std::to_string(learner));
            if (learner == 1) {
                reported = student;
            }
            for (const auto& skillType : skillTypes) {
                // The summary ids keep counting across learners, so ids run 1 to 1,260, and the
                // status, accuracy and switch below vary per learner.
                const int id = ++summaryId;
                auto summary = StudentSkillSummary::createManagedObjectInContext(context);
                summary->setEntityId(id);
                summary->setStudent(student);
                summary->setSkillType(skillType);
                // A quarter of the skills not started at all; the others mixed.
                const bool untouched = skillType->entityId().value_or(0) % kSkills % 4 == 0;
                summary->setStatus(std::string(untouched ? RecordStatus::NOT_STARTED : statuses[(id + learner) % 3]));
                // Accuracy spreads over 0 to 100; summary 3 gets 111 % 101 = 10.
                summary->setAccuracy((id * 37) % 101);
                summary->setIsEnabled(id % 5 != 0);
            }
            for (const auto& domain : domains) {
                auto row = StudentDomain::createManagedObjectInContext(context);
                row->setEntityId(++switchId);
                row->setStudent(student);
                row->setDomain(domain);
                row->setIsEnabled(true);
            }
        }
        int playSkillId = 0;
        int logId = 0;
        for (int play = 1; play <= kPlays; ++play) {
            auto gamePlay = GamePlay::createManagedObjectInContext(context);
            gamePlay->setEntityId(play);
            gamePlay->setStudent(reported);
            gamePlay->setStatus(std::string(RecordStatus::PLAY_ENDED));
            for (int k = 0; k < kSkillTypesPerPlay; ++k) {
                auto playSkill = GamePlaySkill::createManagedObjectInContext(context);
                playSkill->setEntityId(++playSkillId);
                playSkill->setGamePlay(gamePlay);
                // Plays walk the types in pairs: play 59 takes indexes 59 and 0, wrapping back to
                // type 1.
                playSkill->setSkillType(skillTypes[static_cast<std::size_t>((play + k) % kSkillTypes)]);
                addAnswers(playSkill, kAnswersPerPlaySkill, logId);
            }
        }
        // One save commits the whole history; if it fails, the process aborts rather than
        // benchmarking a partial store.
        if (!context->save()) {
            std::abort();
        }
    }
};

} // namespace reportbench
} // namespace quorvane
