// A world of the test process's own, so no test passes or fails by what the user's home holds
// and none writes into it: one fresh folder under the temporary folder the process was given,
// removed with everything in it when the object goes. The test mains enter one before anything
// reads the environment; qx_test_world runs other test commands in one.
//
// | variable           | where                          | made at the start   |
// |--------------------|--------------------------------|---------------------|
// | HOME               | <world>/home                   | yes (empty)         |
// | XDG_CONFIG_HOME    | <world>/home/.config           | no: a new account   |
// | XDG_DATA_HOME      | <world>/home/.local/share      | no                  |
// | XDG_CACHE_HOME     | <world>/home/.cache            | no                  |
// | XDG_STATE_HOME     | <world>/home/.local/state      | no                  |
// | QUILLEX_CONFIG_DIR | <world>/home/.config/quillex   | no                  |
// | XDG_RUNTIME_DIR    | <world>/run                    | yes, 0700           |
// | TMPDIR             | <world>/tmp                    | yes                 |
//
// A process started inside a test's world (QX_TEST_WORLD names the world and HOME lies in it),
// such as a test executable that runs itself as a child, is part of that test and stays there.
//
// The desktop's settings stay in memory (GSETTINGS_BACKEND) and files are reached directly
// (GIO_USE_VFS), so no service on a session bus writes into the user's real home for a test.
#pragma once

#include <filesystem>

namespace qx::test {

class TestWorld {
public:
    // Makes the world and points the process's environment at it, or stays in the world of the
    // test that started this process; exits the process with a message when it cannot be made.
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_own = true; // made here, so removed here
};

} // namespace qx::test
