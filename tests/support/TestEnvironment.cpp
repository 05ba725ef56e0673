/*
 * SetUp makes a new ScopedTestEnvironment for each test, and TearDown destroys it.
 */
#include "support/TestEnvironment.h"

namespace quorvane {

void TestEnvironment::SetUp()
{
    scoped.emplace();
}

void TestEnvironment::TearDown()
{
    scoped.reset();
}

} // namespace quorvane
