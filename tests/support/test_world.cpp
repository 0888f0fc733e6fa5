/*
 * Builds a private folder tree and points the process's environment into it, or joins the tree
 * inherited from a parent process. Child processes inherit the variables, which is how the
 * constructor recognises an existing world. Only the process that made the tree removes it. The
 * old environment is not restored, so the object should outlive everything that reads these
 * variables.
 */
#include "tests/support/test_world.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace qx::test {

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "cannot make the test's own world: %s\n", what.c_str());
    std::exit(2);
}

void MakeFolder(const std::filesystem::path& folder, mode_t mode)
{
    // The umask can take bits from mkdir's mode; chmod then sets it exactly. An existing folder
    // counts as failure.
    if (::mkdir(folder.c_str(), mode) != 0 || ::chmod(folder.c_str(), mode) != 0)
        Fail(folder.string());
}

} // namespace

TestWorld::TestWorld()
{
    const char* started = std::getenv("QX_TEST_WORLD");
    const char* home = std::getenv("HOME");
    // The added slash stops a sibling from matching: /tmp/qxworld-a does not accept
    // /tmp/qxworld-ab/home.
    if (started && *started == '/' && home &&
        std::string(home).starts_with(std::string(started) + "/")) {
        m_path = started;
        m_own = false;
        return;
    }
    // Fails without throwing, for example when TMPDIR names no folder; /tmp is used then.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "qxworld-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail(pattern);
    m_path = pattern;
    const std::filesystem::path ownHome = m_path / "home";
    MakeFolder(ownHome, 0700);
    MakeFolder(m_path / "run", 0700);
    MakeFolder(m_path / "tmp", 0700);
    const struct {
        const char* name;
        std::filesystem::path value;
    } variables[] = {
        {"QX_TEST_WORLD", m_path},
        {"HOME", ownHome},
        {"XDG_CONFIG_HOME", ownHome / ".config"},
        {"XDG_DATA_HOME", ownHome / ".local" / "share"},
        {"XDG_CACHE_HOME", ownHome / ".cache"},
        {"XDG_STATE_HOME", ownHome / ".local" / "state"},
        {"QUILLEX_CONFIG_DIR", ownHome / ".config" / "quillex"},
        {"XDG_RUNTIME_DIR", m_path / "run"},
        {"TMPDIR", m_path / "tmp"},
        {"GSETTINGS_BACKEND", "memory"},
        {"GIO_USE_VFS", "local"},
    };
    // setenv copies the strings, so the local paths may go afterwards.
    for (const auto& v : variables)
        ::setenv(v.name, v.value.c_str(), 1);
}

TestWorld::~TestWorld()
{
    if (!m_own)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace qx::test
