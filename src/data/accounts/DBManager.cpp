/*
 * Account lookups and the parent account, as a thin layer over the store's Student and User
 * records. The shared instance opens the store once, when it is first asked for. After that every
 * method reads or writes through calls on the record classes and keeps no state of its own. Making
 * the parent inserts it into the main-queue context, saves, and fetches it again. The last-login
 * methods find that parent and save a new date on it.
 */
#include "data/accounts/DBManager.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/model/User.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

DBManager& DBManager::getSharedInstance()
{
    // A function-local static is built once, even under concurrent first calls, and is never
    // deleted, so the store stays open for the life of the process.
    static DBManager* instance = [] {
        auto* manager = new DBManager();
        manager->createDB();
        return manager;
    }();
    return *instance;
}

bool DBManager::createDB()
{
    // Only the side effect matters: asking for the context opens the store. The returned context
    // is dropped.
    CoreDataStore::mainQueueContext();
    return true;
}

std::shared_ptr<Student> DBManager::findByLoginId(const std::string& login)
{
    return findByLoginIdNoDB(login);
}

std::shared_ptr<Student> DBManager::findByLoginIdNoDB(const std::string& login)
{
    return Student::findByLogin(login);
}

bool DBManager::isExistingStudent(const std::string& login)
{
    if (findByLoginIdNoDB(login)) {
        spdlog::info("Student is existing will not create a new one");
        return true;
    }
    spdlog::info("The student is not existing and we should create a new one.");
    return false;
}

bool DBManager::createStudent(const std::shared_ptr<Student>& student)
{
    // A null learner gives false without touching the store; otherwise the result is whatever the
    // save reports.
    return student && student->saveContext();
}

std::vector<std::shared_ptr<Student>> DBManager::fetchAllStudents()
{
    return Student::findAll();
}

std::shared_ptr<User> DBManager::fetchParentNoDB()
{
    spdlog::info("Checking to see if the parents exists or not");
    return User::fetchUniqueWithPredicate(std::nullopt);
}

std::shared_ptr<User> DBManager::createParentNoDB()
{
    auto parent = insertParentInContext(CoreDataStore::mainQueueContext());
    if (!parent) {
        return nullptr;
    }
    parent->saveContext();
    // The saved row is fetched again rather than returned directly, so the caller gets the parent
    // exactly as the store now answers for it.
    return fetchParentNoDB();
}

std::shared_ptr<User> DBManager::insertParentInContext(const std::shared_ptr<ManagedObjectContext>& context)
{
    QuorvaneRandom& random = QuorvaneRandom::getSharedInstance();
    const std::string uuid = random.generateUUID();
    const std::string password = random.generatePassword(kParentPasswordLength);
    auto parent = User::createManagedObjectInContext(context);
    if (!parent) {
        return nullptr;
    }
    // The id is the next free one the context reports, so it must be taken in the same context the
    // row is inserted into.
    parent->setEntityId(User::nextEntityIdInManagedObjectContext(context));
    parent->setEmail(uuid);
    parent->setFirstname(uuid);
    parent->setLastname(uuid);
    parent->setPassword(password);
    parent->setIsSynced(false);
    return parent;
}

std::shared_ptr<User> DBManager::createParentIfNoneExists()
{
    // Checking first makes repeated calls return the same parent instead of adding a second User
    // row.
    if (auto parent = fetchParentNoDB()) {
        return parent;
    }
    return createParentNoDB();
}

void DBManager::updateLastLoginDate()
{
    updateLastLoginDateNoDB(std::chrono::system_clock::now());
}

void DBManager::resetLastLoginDate()
{
    updateLastLoginDateNoDB(std::nullopt);
}

void DBManager::updateLastLoginDateNoDB(const std::optional<StoreDate>& date)
{
    auto parent = fetchParentNoDB();
    // With no parent there is nowhere to keep the date, so nothing is changed or saved.
    if (!parent) {
        return;
    }
    parent->setLastLogin(date);
    parent->saveContext();
}

std::shared_ptr<User> DBManager::findUserByEmail([[maybe_unused]] const std::string& email)
{
    return fetchParentNoDB();
}

} // namespace quorvane
