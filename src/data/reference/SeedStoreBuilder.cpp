/*
 * Fills a managed-object context with the seed reference data and, through build, writes that data
 * into a new store file. Loader::run reads each file through ReferenceDataReader, makes one record
 * per element and appends every problem to one shared list, labelled with the file and the
 * zero-based element index. A failing file does not stop the later steps, so one run reports
 * everything it meets. Tables are added before the links that look them up in the context. build
 * saves only when that list is empty and otherwise deletes the output file.
 */
#include "data/reference/SeedStoreBuilder.h"

#include <set>
#include <system_error>
#include <utility>

#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/QuorvaneModel.h"
#include "data/model/ResultSubType.h"
#include "data/model/ResultType.h"
#include "data/model/Scene.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Topic.h"
#include "data/model/TopicResultSubType.h"
#include "data/reference/ReferenceDataReader.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"

namespace quorvane {

// One load: the bundle it reads, the context it fills and what went wrong.
class SeedStoreBuilder::Loader {
public:
    using Element = ReferenceDataReader::Element;
    using Problems = ReferenceDataReader::Problems;

    Loader(std::filesystem::path bundleRoot, std::shared_ptr<ManagedObjectContext> context)
        : bundleRoot(std::move(bundleRoot)), context(std::move(context))
    {}

    // Order matters: the parallel links and grade-skill links are resolved through the context, so
    // skill types, grades and skills must already be in it. The list returned is empty when the
    // content is sound.
    Problems run()
    {
        // The domain and result-type setters take no context; the unused third parameter lets
        // these lambdas fit addNumbered's three-argument call.
        addNumbered<Domain>(ReferenceDataReader::kDomainFile, [](Domain& record, const Element& element, auto&) {
            return ReferenceDataReader::setDomainAttributes(record, element);
        });
        addNumbered<ResultType>(ReferenceDataReader::kResultTypeFile,
                                [](ResultType& record, const Element& element, auto&) {
                                    return ReferenceDataReader::setResultTypeAttributes(record, element);
                                });
        addNumbered<ResultSubType>(ReferenceDataReader::kResultSubTypeFile,
                                   ReferenceDataReader::setResultSubTypeAttributes);
        addNumbered<Topic>(ReferenceDataReader::kTopicFile, ReferenceDataReader::setTopicAttributes);
        addNumbered<TopicResultSubType>(ReferenceDataReader::kTopicResultSubTypeFile,
                                        ReferenceDataReader::setTopicResultSubTypeAttributes);
        addSkills();
        // Each kind has its own file and entity, but all kinds go through the same SkillType id
        // check, so an id repeated across two kinds is reported.
        for (const auto& kind : ReferenceDataReader::skillTypeKinds()) {
            addSkillTypes(kind);
        }
        linkParallelSkillTypes();
        addGrades();
        linkGradeSkills();
        addScenes();
        return problems;
    }

private:
    // Files of the seed folder only; the scene list lives elsewhere and goes straight to readPath.
    std::vector<Element> read(const std::string& fileName)
    {
        return readPath(ReferenceDataReader::pathFor(bundleRoot, kSeedFolder, fileName), fileName);
    }

    std::vector<Element> readPath(const std::filesystem::path& path, const std::string& label)
    {
        Problems found;
        auto elements = ReferenceDataReader::readElements(path, &found);
        for (auto& problem : found) {
            problems.push_back(label + ": " + problem);
        }
        // An empty file with no read problem still counts as a problem, so a missing table cannot
        // pass unnoticed; when reading failed, only the reader's problems are added.
        if (elements.empty() && found.empty()) {
            problems.push_back(label + ": holds no records");
        }
        return elements;
    }

    // The index is zero-based: the first element is reported as element 0.
    void report(const std::string& fileName, std::size_t index, const Problems& found)
    {
        for (const auto& problem : found) {
            problems.push_back(fileName + " element " + std::to_string(index) + ": " + problem);
        }
    }

    // Rows numbered by their position, as the importer's count rule numbers
    // the rows it adds to an empty table; codes must be unique.
    template <class T, class Fill>
    void addNumbered(const std::string& fileName, Fill fill)
    {
        std::set<std::string> codes;
        const auto elements = read(fileName);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            auto record = T::createManagedObjectInContext(context);
            // The id comes from the element's position and not from its content: the third element
            // gets id 3.
            record->setEntityId(static_cast<std::int32_t>(index + 1));
            report(fileName, index, fill(*record, elements[index], context));
            // Codes are unique only within one file, since each call has its own set; an element
            // without a string code is not checked.
            if (const auto code = ReferenceDataReader::stringValue(elements[index], "code")) {
                requireUnique(codes, *code, fileName, index, "code");
            }
        }
    }

    void addSkills()
    {
        std::set<std::string> codes;
        const auto elements = read(ReferenceDataReader::kSkillFile);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            // The check runs before the record is made, so the new row cannot match itself; a
            // clash with an earlier row is reported, but the row is still added.
            requireNewId<Skill>(elements[index], ReferenceDataReader::kSkillFile, index);
            auto record = Skill::createManagedObjectInContext(context);
            report(ReferenceDataReader::kSkillFile, index,
                   ReferenceDataReader::setSkillAttributes(*record, elements[index], context));
            if (const auto code = ReferenceDataReader::stringValue(elements[index], "code")) {
                requireUnique(codes, *code, ReferenceDataReader::kSkillFile, index, "code");
            }
        }
    }

    void addSkillTypes(const ReferenceDataReader::SkillTypeKind& kind)
    {
        const auto elements = read(kind.fileName);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            // Skill-type ids are unique across the nine kinds.
            requireNewId<SkillType>(elements[index], kind.fileName, index);
            // The record is created by entity name; the cast yields null when the created object
            // is not a SkillType.
            auto record = std::dynamic_pointer_cast<SkillType>(context->insertNewObject(kind.entityName));
            if (!record) {
                problems.push_back(kind.fileName + ": no entity " + kind.entityName);
                // Stops this kind's file after a single problem rather than one per element; the
                // later kinds still load.
                return;
            }
            report(kind.fileName, index,
                   ReferenceDataReader::setSkillTypeAttributes(*record, kind, elements[index], context, true));
        }
    }

    void linkParallelSkillTypes()
    {
        const auto elements = read(kParallelFile);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            Problems found;
            const auto links = ReferenceDataReader::readSkillTypeParallel(elements[index], context, &found);
            // Without the source skill type nothing is linked, but the reader's problems for the
            // element are still reported.
            if (links.skillType) {
                for (const auto& parallel : links.parallels) {
                    links.skillType->addMyParallelSkillTypesObject(parallel);
                }
            }
            report(kParallelFile, index, found);
        }
    }

    void addGrades()
    {
        std::set<std::string> codes;
        const auto elements = read(ReferenceDataReader::kGradeFile);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            requireNewId<Grade>(elements[index], ReferenceDataReader::kGradeFile, index);
            auto record = Grade::createManagedObjectInContext(context);
            report(ReferenceDataReader::kGradeFile, index,
                   ReferenceDataReader::setGradeAttributes(*record, elements[index]));
            if (const auto code = ReferenceDataReader::stringValue(elements[index], "code")) {
                requireUnique(codes, *code, ReferenceDataReader::kGradeFile, index, "code");
            }
        }
    }

    void linkGradeSkills()
    {
        const auto elements = read(ReferenceDataReader::kGradeSkillFile);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            Problems found;
            const auto links = ReferenceDataReader::readGradeSkill(elements[index], context, &found);
            // As with the parallel links, a grade that is not found links nothing, but its
            // problems are kept.
            if (links.grade) {
                for (const auto& skill : links.skills) {
                    links.grade->addSkillsObject(skill);
                }
            }
            report(ReferenceDataReader::kGradeSkillFile, index, found);
        }
    }

    void addScenes()
    {
        std::set<std::string> names;
        // Scenes come from the story's assets rather than the seed folder, and are labelled
        // "sceneList" in problems.
        const auto elements = readPath(bundleRoot / kSceneListPath, "sceneList");
        for (std::size_t index = 0; index < elements.size(); ++index) {
            requireNewId<Scene>(elements[index], "sceneList", index);
            auto scene = Scene::createManagedObjectInContext(context);
            // setFields is given the keys to take from the element and the value type each key
            // must have.
            report("sceneList", index,
                   ReferenceDataReader::setFields(*scene, elements[index],
                                                  {{"id", ReferenceDataReader::ValueType::Integer},
                                                   {"name", ReferenceDataReader::ValueType::String},
                                                   {"type", ReferenceDataReader::ValueType::String},
                                                   {"act", ReferenceDataReader::ValueType::String},
                                                   {"world", ReferenceDataReader::ValueType::String},
                                                   {"sequence", ReferenceDataReader::ValueType::Integer}}));
            // Scenes must be unique by name rather than by code.
            if (const auto name = ReferenceDataReader::stringValue(elements[index], "name")) {
                requireUnique(names, *name, "sceneList", index, "name");
            }
        }
    }

    // An "id" that no row of the entity (or its family) holds yet.
    template <class T>
    void requireNewId(const Element& element, const std::string& fileName, std::size_t index)
    {
        const auto id = ReferenceDataReader::integerValue(element, "id");
        // An element without an integer id skips this check.
        if (id && T::findByEntityId(*id, context)) {
            report(fileName, index, {"id " + std::to_string(*id) + " is used twice"});
        }
    }

    void requireUnique(std::set<std::string>& seen, const std::string& value, const std::string& fileName,
                       std::size_t index, const char* key)
    {
        // insert returns false for a value already seen, so only the second and later uses are
        // reported: the codes A, B, A flag element 2.
        if (!seen.insert(value).second) {
            report(fileName, index, {std::string(key) + " \"" + value + "\" is used twice"});
        }
    }

    std::filesystem::path bundleRoot;
    std::shared_ptr<ManagedObjectContext> context;
    // Every problem of the run, in the order met.
    Problems problems;
};

std::vector<std::string> SeedStoreBuilder::load(const std::filesystem::path& bundleRoot,
                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    return Loader(bundleRoot, context).run();
}

bool SeedStoreBuilder::build(const std::filesystem::path& bundleRoot, const std::filesystem::path& output,
                             std::vector<std::string>* problems)
{
    std::vector<std::string> found;
    // Any failure deletes the output and hands the reasons over; a null problems pointer simply
    // drops them. Removal errors are ignored because the file may not exist yet.
    const auto fail = [&](std::vector<std::string> reasons) {
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        if (problems) {
            *problems = std::move(reasons);
        }
        return false;
    };
    std::string error;
    if (!QuorvaneModel::createEmptyStore(output, &error)) {
        return fail({"cannot create " + output.string() + ": " + error});
    }
    auto store = PersistentStore::open(output, QuorvaneModel::model(), PersistentStore::JournalMode::Delete, &error);
    if (!store) {
        return fail({"cannot open " + output.string() + ": " + error});
    }
    auto context = ManagedObjectContext::create(store);
    found = load(bundleRoot, context);
    // Saving happens only when loading met no problem, so content with problems is never saved.
    if (found.empty() && !context->save(&error)) {
        found.push_back("cannot save the seed store: " + error);
    }
    // The context and the store let go of the file before fail may remove it.
    context->releaseStore();
    store.reset();
    if (!found.empty()) {
        return fail(std::move(found));
    }
    return true;
}

} // namespace quorvane
