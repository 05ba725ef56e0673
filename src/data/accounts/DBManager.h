#pragma once
// The lower layer of learner accounts: finds learners by login and finds or
// creates the single parent account (a User row whose e-mail and names are a
// generated UUID; the real address lives in the session and the shared
// configuration). One shared instance, created on first use; it keeps no
// state of its own and works in the store's default context.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreValue.h"

namespace quorvane {

class ManagedObjectContext;
class Student;
class User;

class DBManager {
public:
    // Length of the parent account's generated password.
    static constexpr int kParentPasswordLength = 8;

    // Creating the instance opens the store.
    static DBManager& getSharedInstance();

    // Asks the store for its main-queue context, which opens it; true.
    bool createDB();
    bool openDB() { return true; }
    bool closeDB() { return true; }

    std::shared_ptr<Student> findByLoginId(const std::string& login);
    // The learner whose stored login is `login` lower-cased, or null.
    std::shared_ptr<Student> findByLoginIdNoDB(const std::string& login);
    bool isExistingStudent(const std::string& login);
    // Saves the context the learner belongs to; the save's success.
    bool createStudent(const std::shared_ptr<Student>& student);
    // Every learner, in store order.
    std::vector<std::shared_ptr<Student>> fetchAllStudents();

    // The parent account: the first User row, or null.
    std::shared_ptr<User> fetchParentNoDB();
    // Creates and saves the parent account; the account as fetched afterwards.
    std::shared_ptr<User> createParentNoDB();
    // Inserts the parent account into the context without saving (for work
    // that saves once at its end); null when it cannot be made.
    std::shared_ptr<User> insertParentInContext(const std::shared_ptr<ManagedObjectContext>& context);
    std::shared_ptr<User> createParentIfNoneExists();
    // Sets the parent's last login to now, or clears it, and saves.
    void updateLastLoginDate();
    void resetLastLoginDate();
    void updateLastLoginDateNoDB(const std::optional<StoreDate>& date);
    // The parent account, whatever the address: there is only one.
    std::shared_ptr<User> findUserByEmail(const std::string& email);

private:
    DBManager() = default;
};

} // namespace quorvane
