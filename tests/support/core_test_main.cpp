// Main of the core test executables: every test starts with its folder's test services.
#include <gtest/gtest.h>

#include "tests/support/test_services.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qx::test::AddTestServicesListener();
    return RUN_ALL_TESTS();
}
