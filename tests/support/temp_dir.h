// Test helpers: temporary folders and a settings store pointed at one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qx::test {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object is destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of a file named `name` inside the folder (not created).
    std::filesystem::path File(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Points the settings store (QUILLEX_CONFIG_DIR) at its own temporary folder for the
// lifetime of the object, and restores the previous value afterwards.
class ScopedConfigDir {
public:
    ScopedConfigDir();
    ~ScopedConfigDir();
    ScopedConfigDir(const ScopedConfigDir&) = delete;
    ScopedConfigDir& operator=(const ScopedConfigDir&) = delete;

    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};

// Gives the process a home folder of its own for the lifetime of the object: HOME points at a
// fresh folder, XDG_DATA_HOME and XDG_CONFIG_HOME at its ".local/share" and ".config" (not
// made); the previous values come back afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::optional<std::string> m_previous[3];
};

// Points the system's temporary folder (TMPDIR) at a fresh folder of its own for the lifetime
// of the object, so a test sees every temporary file the code leaves; restores the previous
// value afterwards.
class ScopedTempFolder {
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_dir.Path(); }
    // The number of files in it and in the folders below it (the folders themselves, such as
    // the process's own temporary folder, do not count).
    std::size_t FileCount() const;

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};

// Folder of the small fixtures under tests/data.
std::filesystem::path DataDir();

} // namespace qx::test
