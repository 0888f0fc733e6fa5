/*
 * Makes randomly named folders and points environment variables at them for a scope. Each scoped
 * type's folder member is built before the constructor body saves the old values, and is removed
 * after the destructor body has put them back, so the variables stop naming the folder before it
 * goes. Scopes over the same variable must end in reverse order.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace qx::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qxtest-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
    // folder name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

ScopedConfigDir::ScopedConfigDir()
{
    if (const char* old = std::getenv("QUILLEX_CONFIG_DIR"))
        m_previous = old;
    ::setenv("QUILLEX_CONFIG_DIR", m_dir.Path().c_str(), 1);
}

ScopedConfigDir::~ScopedConfigDir()
{
    // An empty optional means the variable was unset, which differs from set but empty.
    if (m_previous)
        ::setenv("QUILLEX_CONFIG_DIR", m_previous->c_str(), 1);
    else
        ::unsetenv("QUILLEX_CONFIG_DIR");
}

namespace {
// Index i pairs each name with m_previous[i]; the loops and that array repeat the size 3.
const char* const kHomeVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
}

ScopedHome::ScopedHome()
{
    for (int i = 0; i < 3; ++i)
        if (const char* old = std::getenv(kHomeVariables[i]))
            m_previous[i] = old;
    ::setenv("HOME", m_dir.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_dir.Path() / ".local" / "share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_dir.Path() / ".config").c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    for (int i = 0; i < 3; ++i)
        if (m_previous[i])
            ::setenv(kHomeVariables[i], m_previous[i]->c_str(), 1);
        else
            ::unsetenv(kHomeVariables[i]);
}

ScopedTempFolder::ScopedTempFolder()
{
    if (const char* old = std::getenv("TMPDIR"))
        m_previous = old;
    ::setenv("TMPDIR", m_dir.Path().c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder()
{
    if (m_previous)
        ::setenv("TMPDIR", m_previous->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

std::size_t ScopedTempFolder::FileCount() const
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Path()))
        count += !entry.is_directory();
    return count;
}

std::filesystem::path DataDir()
{
    return QX_TEST_DATA_DIR;
}

} // namespace qx::test
