// Main of the core test executables: the process runs in a world of its own (test_world.h)
// and every test starts with its folder's test services.
#include <gtest/gtest.h>

#include "tests/support/test_services.h"
#include "tests/support/test_world.h"

int main(int argc, char** argv)
{
    const qx::test::TestWorld world;
    ::testing::InitGoogleTest(&argc, argv);
    qx::test::AddTestServicesListener();
    return RUN_ALL_TESTS();
}
