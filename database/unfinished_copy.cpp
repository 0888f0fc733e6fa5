#include "database/unfinished_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/db_file_set.h"
#include "platform/exceptions.h"
#include "platform/file.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

std::string UnfinishedPrefix(const fs::path& target)
{
    return "." + target.stem().string() + ".unfinished-";
}

void RemoveDatabaseFiles(const DBFileSet& files)
{
    std::error_code ignored;
    for (const fs::path& file : {files.data, files.key, files.journal})
        if (!file.empty())
            fs::remove(file, ignored);
}

// True when a process holds the file open as a database (an open database keeps a lock on its
// data file).
bool HeldOpen(const fs::path& data)
{
    const int fd = ::open(data.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        ::close(fd);
    return held;
}

// Removes what killed copies to the same name left (data and key files, journals and their
// temporary files), unless a process still holds the copy.
void SweepUnfinishedCopies(const fs::path& target)
{
    const std::string prefix = UnfinishedPrefix(target);
    std::error_code ec;
    std::map<fs::path, std::vector<fs::path>> copies; // data file -> its files
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string base = name.substr(0, name.find('.', prefix.size()));
        copies[target.parent_path() / (base + target.extension().string())].push_back(it->path());
    }
    for (const auto& [data, files] : copies) {
        if (HeldOpen(data))
            continue;
        for (const fs::path& file : files)
            fs::remove(file, ec);
    }
}

// A name for the copy that no file of a database uses yet.
fs::path FreeCopyPath(const fs::path& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[random() % (sizeof kLetters - 1)];
        const fs::path path = target.parent_path() /
                              (UnfinishedPrefix(target) + suffix + target.extension().string());
        const DBFileSet files = DBFileSet::New(path);
        if (!CFile::GetStatus(files.data) && !CFile::GetStatus(files.key) &&
            !CFile::GetStatus(files.journal))
            return path;
    }
    CFileException::ThrowOsError(EEXIST, target);
}

} // namespace

UnfinishedDatabaseCopy::UnfinishedDatabaseCopy(fs::path target) : m_target(std::move(target))
{
    // Replacing a database in use would pull its files from under it.
    if (CFile::GetStatus(m_target) && HeldOpen(m_target))
        CFileException::Throw(CFileException::sharingViolation, 0, m_target);
    SweepUnfinishedCopies(m_target);
    m_path = FreeCopyPath(m_target);
}

UnfinishedDatabaseCopy::~UnfinishedDatabaseCopy()
{
    if (!m_inPlace)
        RemoveDatabaseFiles(DBFileSet::New(m_path));
}

void UnfinishedDatabaseCopy::PutInPlace()
{
    const DBFileSet from = DBFileSet::New(m_path);
    const DBFileSet replaced = DBFileSet::Find(m_target);
    for (const fs::path& file : {replaced.data, replaced.journal, replaced.key})
        if (CFile::GetStatus(file))
            CFile::Remove(file);
    CFile::Rename(from.key, DBFileSet::New(m_target).key);
    CFile::Rename(from.data, m_target);
    m_inPlace = true;
}

} // namespace qx
