// The settings store: our stand-in for the per-user registry.
//
// A tree of keys named by paths of backslash-separated names
// ("Software\Tarn Lanternworks\Quillex 5\Application Settings\Directories"); each key holds
// named values of three kinds: DWORD (32-bit), string (8-bit text) and binary (bytes). Key
// and value names compare without regard to ASCII case, as the registry's do, and keep the
// spelling they were created with.
//
// The store lives in one readable text file (settings_file.h has its form), in
// $QUILLEX_CONFIG_DIR, else $XDG_CONFIG_HOME/quillex, else ~/.config/quillex. Every change
// is written at once (or at the end of a Batch, below), atomically: the whole file goes to a
// temporary file in the same folder, which is synced and then renamed over the old one, so a
// crash leaves either the old or the new file, never a mixture. A write failure is not
// reported to the user (as the registry's were not); it is logged to standard error and
// answered as false.
//
// Used from the main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_file.h"

namespace qx {

class SettingsStore {
public:
    // Opens the store kept in `file`; an absent file is an empty store. Lines of the file
    // that cannot be read are skipped (and counted in BadLines()) rather than refusing
    // the rest, and are dropped by the next write.
    explicit SettingsStore(std::filesystem::path file);

    // The file of the user's store, from the environment as described above.
    static std::filesystem::path DefaultPath();
    // The process-wide store at DefaultPath(); opened again when that path changes (tests
    // point QUILLEX_CONFIG_DIR at their own folder).
    static SettingsStore& Default();

    const std::filesystem::path& Path() const { return m_path; }
    std::size_t BadLines() const { return m_badLines; }

    // The value, or nothing when it is absent or of another kind.
    std::optional<std::uint32_t> GetDword(const std::string& key, const std::string& name) const;
    std::optional<std::string> GetString(const std::string& key, const std::string& name) const;
    std::optional<std::vector<std::uint8_t>> GetBinary(const std::string& key,
                                                       const std::string& name) const;
    const SettingsValue* Find(const std::string& key, const std::string& name) const;

    // Sets the value (creating the key and its parents) and writes the file; false when
    // the file could not be written (the value is still held for this run). A change that
    // leaves the file's text as it stands (a value set as it was) writes nothing.
    bool SetDword(const std::string& key, const std::string& name, std::uint32_t value);
    bool SetString(const std::string& key, const std::string& name, const std::string& value);
    bool SetBinary(const std::string& key, const std::string& name,
                   std::vector<std::uint8_t> value);
    bool DeleteValue(const std::string& key, const std::string& name);
    // Removes the key, its values and every key below it.
    bool DeleteTree(const std::string& key);

    bool KeyExists(const std::string& key) const;
    std::vector<std::string> ValueNames(const std::string& key) const;
    std::vector<std::string> SubKeys(const std::string& key) const;

    // Reads the file again, dropping what this object held.
    void Reload();

    // For tests: the next write fails after `bytes` bytes of the temporary file, as a
    // crash or a full disk in the middle of a save would.
    void FailNextWriteAfterForTesting(std::size_t bytes) { m_failAfter = bytes; }

    // While a batch lives, the store's changes are held and written together, once, when the
    // outermost batch ends: a burst of changes (the program's exit) costs one write instead of
    // one each. Changes made meanwhile answer true; a failed final write is logged as any
    // other. The store must outlive its batches.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& m_store;
    };

private:
    bool Set(const std::string& key, const std::string& name, SettingsValue value);
    // Writes the file now, or when the batch ends.
    bool Commit();
    bool Save();

    std::filesystem::path m_path;
    SettingsTree m_tree;
    std::size_t m_badLines = 0;
    std::optional<std::size_t> m_failAfter;
    int m_batches = 0;
    bool m_held = false;    // changes waiting for the end of the batch
    std::string m_fileText; // what the file held when last read or written
};

} // namespace qx
