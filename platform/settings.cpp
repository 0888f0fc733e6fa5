/*
 * Holds named values under key paths in memory and mirrors them to one text file. Reload fills the
 * tree through ReadSettingsText, and the getters answer from that tree without touching the disk.
 * A setter or delete changes the tree first and then calls Commit, which marks the change as held
 * while a Batch lives and otherwise goes to Save. Save turns the whole tree into text and replaces
 * the file when that text differs from the last one read or written.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/folders.h"

namespace qx {
namespace {

constexpr const char* kFileName = "settings.reg";

// Two texts match when neither sorts before the other, which keeps prefix tests in step with the
// order of the tree.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return !NoCaseLess()(text.substr(0, prefix.size()), prefix) &&
           !NoCaseLess()(prefix, text.substr(0, prefix.size()));
}

// Loops because write may take fewer bytes than asked. With failAfter set to 5 and a text of 100
// bytes, 5 bytes are written and the answer is false with EIO.
bool WriteAll(int fd, const std::string& text, std::optional<std::size_t> failAfter)
{
    std::size_t done = 0;
    const std::size_t limit = failAfter ? std::min(*failAfter, text.size()) : text.size();
    while (done < limit) {
        const ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    if (failAfter) {
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : m_path(std::move(file))
{
    Reload();
}

std::filesystem::path SettingsStore::DefaultPath()
{
    if (const char* dir = std::getenv("QUILLEX_CONFIG_DIR"); dir && *dir)
        return std::filesystem::path(dir) / kFileName;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quillex" / kFileName;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "quillex" / kFileName;
}

SettingsStore& SettingsStore::Default()
{
    // When the path differs the old store is destroyed, so a reference from an earlier call must
    // not be kept across a change of the environment.
    static std::unique_ptr<SettingsStore> store;
    const std::filesystem::path path = DefaultPath();
    if (!store || store->Path() != path)
        store = std::make_unique<SettingsStore>(path);
    return *store;
}

void SettingsStore::Reload()
{
    m_tree.clear();
    m_badLines = 0;
    m_fileText.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    // The raw text is kept, so a file with skipped lines or hand-made spacing differs from what
    // Save produces and the next save rewrites it.
    m_fileText = text.str();
    m_badLines = ReadSettingsText(m_fileText, m_tree);
    if (m_badLines)
        std::fprintf(stderr, "quillex: %zu unreadable lines skipped in %s\n", m_badLines,
                     m_path.c_str());
}

// Null when the key or the value is missing. The pointer leads into the tree, so deleting the
// value or calling Reload makes it invalid.
const SettingsValue* SettingsStore::Find(const std::string& key, const std::string& name) const
{
    const auto k = m_tree.find(NormalizeKeyPath(key));
    if (k == m_tree.end())
        return nullptr;
    const auto v = k->second.values.find(name);
    return v == k->second.values.end() ? nullptr : &v->second.second;
}

std::optional<std::uint32_t> SettingsStore::GetDword(const std::string& key,
                                                     const std::string& name) const
{
    const SettingsValue* v = Find(key, name);
    if (!v || v->kind != SettingsValue::Kind::dword)
        return std::nullopt;
    return v->dword;
}

std::optional<std::string> SettingsStore::GetString(const std::string& key,
                                                    const std::string& name) const
{
    const SettingsValue* v = Find(key, name);
    if (!v || v->kind != SettingsValue::Kind::string)
        return std::nullopt;
    return v->text;
}

std::optional<std::vector<std::uint8_t>> SettingsStore::GetBinary(const std::string& key,
                                                                  const std::string& name) const
{
    const SettingsValue* v = Find(key, name);
    if (!v || v->kind != SettingsValue::Kind::binary)
        return std::nullopt;
    return v->bytes;
}

bool SettingsStore::Set(const std::string& key, const std::string& name, SettingsValue value)
{
    // A path of backslashes alone normalizes to nothing and is refused. Parents get no entry of
    // their own; KeyExists and SubKeys find them through the keys below.
    const std::string path = NormalizeKeyPath(key);
    if (path.empty())
        return false;
    SettingsKey& k = m_tree[path];
    if (k.name.empty())
        k.name = path;
    auto& entry = k.values[name];
    if (entry.first.empty())
        entry.first = name;
    entry.second = std::move(value);
    return Commit();
}

bool SettingsStore::SetDword(const std::string& key, const std::string& name, std::uint32_t value)
{
    return Set(key, name, {SettingsValue::Kind::dword, value, {}, {}});
}

bool SettingsStore::SetString(const std::string& key, const std::string& name,
                              const std::string& value)
{
    return Set(key, name, {SettingsValue::Kind::string, 0, value, {}});
}

bool SettingsStore::SetBinary(const std::string& key, const std::string& name,
                              std::vector<std::uint8_t> value)
{
    return Set(key, name, {SettingsValue::Kind::binary, 0, {}, std::move(value)});
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name)
{
    const auto k = m_tree.find(NormalizeKeyPath(key));
    // With nothing to remove there is no save. The key itself stays, even when its last value
    // goes.
    if (k == m_tree.end() || k->second.values.erase(name) == 0)
        return false;
    return Commit();
}

bool SettingsStore::DeleteTree(const std::string& key)
{
    const std::string path = NormalizeKeyPath(key);
    const std::string below = path + "\\";
    bool removed = false;
    // Looks at every key rather than one range, because a key and its subkeys need not be
    // neighbours: "A B" sorts between "A" and "A\C", since a space comes before a backslash.
    for (auto it = m_tree.begin(); it != m_tree.end();) {
        if (!NoCaseLess()(it->first, path) && !NoCaseLess()(path, it->first)) {
            it = m_tree.erase(it);
            removed = true;
        } else if (StartsWithNoCase(it->first, below)) {
            it = m_tree.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed && Commit();
}

bool SettingsStore::KeyExists(const std::string& key) const
{
    const std::string path = NormalizeKeyPath(key);
    if (m_tree.count(path))
        return true;
    // A parent without its own entry exists through its subkeys. Keys that share the prefix sort
    // together, so testing the first one not below it is enough.
    const auto it = m_tree.lower_bound(path + "\\");
    return it != m_tree.end() && StartsWithNoCase(it->first, path + "\\");
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const
{
    std::vector<std::string> names;
    if (const auto k = m_tree.find(NormalizeKeyPath(key)); k != m_tree.end())
        for (const auto& [lookup, entry] : k->second.values)
            names.push_back(entry.first);
    return names;
}

std::vector<std::string> SettingsStore::SubKeys(const std::string& key) const
{
    const std::string below = NormalizeKeyPath(key) + "\\";
    std::set<std::string, NoCaseLess> names;
    for (auto it = m_tree.lower_bound(below);
         it != m_tree.end() && StartsWithNoCase(it->first, below); ++it) {
        // Cuts each key to the next name: under "A", both "A\B\C" and "A\B\D" give "B", which the
        // set keeps once.
        const std::string rest = it->second.name.substr(below.size());
        names.insert(rest.substr(0, rest.find('\\')));
    }
    return {names.begin(), names.end()};
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store)
{
    ++m_store.m_batches;
}

SettingsStore::Batch::~Batch()
{
    // Inner batches just lower the count; the outermost one saves, if a change was held.
    if (--m_store.m_batches == 0 && m_store.m_held) {
        m_store.m_held = false;
        m_store.Save();
    }
}

bool SettingsStore::Commit()
{
    if (m_batches > 0) {
        m_held = true;
        return true;
    }
    return Save();
}

bool SettingsStore::Save()
{
    const std::optional<std::size_t> failAfter = m_failAfter;
    m_failAfter.reset();
    const std::string text = WriteSettingsText(m_tree);
    // Each write is synced to disk, which a busy disk makes slow: the program's start and exit
    // set many values as they already stand.
    if (text == m_fileText && !failAfter)
        return true;
    const std::filesystem::path dir = m_path.parent_path();
    std::error_code ec;
    // The settings are the user's alone.
    CreateFolders(dir, 0700, ec);
    // The temporary stays in the target's folder because rename is atomic only within one file
    // system. mkstemp replaces the X letters in place, so temp then names the real file.
    std::string temp = (m_path.string() + ".XXXXXX");
    const int fd = ::mkstemp(temp.data());
    const char* step = "create a temporary file for";
    bool ok = fd >= 0;
    if (ok) {
        // The sync must come before the rename; otherwise a crash could leave the settings name on
        // a file whose bytes never reached the disk.
        ok = WriteAll(fd, text, failAfter) && ::fsync(fd) == 0;
        step = "write";
        const int saved = errno;
        if (::close(fd) != 0 && ok)
            ok = false;
        errno = saved;
    }
    if (ok) {
        ok = ::rename(temp.c_str(), m_path.c_str()) == 0;
        step = "replace";
    }
    if (ok) {
        // Updated after the rename has succeeded, so that after a failure later saves still
        // compare against what the file really holds.
        m_fileText = text;
        // The rename itself is durable only once the folder is synced.
        if (const int dirfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
            dirfd >= 0) {
            ::fsync(dirfd);
            ::close(dirfd);
        }
        return true;
    }
    // Taken before unlink, which may change errno and spoil the message.
    const int error = errno;
    if (fd >= 0)
        ::unlink(temp.c_str());
    std::fprintf(stderr, "quillex: cannot %s the settings file %s: %s\n", step, m_path.c_str(),
                 std::strerror(error));
    return false;
}

} // namespace qx
