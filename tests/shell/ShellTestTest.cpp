// The screen tests' fixture itself: each test starts from a store of its own
// folder, whatever the test before it saved or left unsaved.
#include "shell/ShellTest.h"

#include <string>

#include <gtest/gtest.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"

namespace quorvane {
namespace {

class ShellTestTest : public ShellTest {};

TEST_F(ShellTestTest, TheNextTestSeesNoneOfThisTestsLearners)
{
    const auto context = CoreDataStore::mainQueueContext();
    auto saved = Student::createManagedObjectInContext(context);
    saved->setLogin(std::string("mia"));
    saved->setEntityId(1);
    ASSERT_TRUE(context->save());
    auto unsaved = Student::createManagedObjectInContext(context);
    unsaved->setLogin(std::string("zoe"));
    unsaved->setEntityId(7);
    ASSERT_EQ(Student::findAll().size(), 2U);

    // What the test runner does between two tests.
    TearDown();
    SetUp();
    EXPECT_TRUE(Student::findAll().empty());
    EXPECT_NE(CoreDataStore::mainQueueContext().get(), context.get());
}

} // namespace
} // namespace quorvane
