// The services every test starts with: each test executable links the InstallTestServices of its
// folder (tests/<folder>/test_services.cpp), the quiet answers of the layers it tests. The test
// mains install them again before each test, so a fake a test installs never leaks into the next.
#pragma once

#include <gtest/gtest.h>

namespace qx::test {

void InstallTestServices();

// Installs the test services before each test.
class TestServicesListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { InstallTestServices(); }
};

inline void AddTestServicesListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestServicesListener);
}

} // namespace qx::test
