/*
 * Keeps an ordered list of named values in memory and mirrors it to one file. Load fills the list
 * once through ReadEntries; AddText, Remove and Rename find an entry by name, change the list and
 * call Save, which writes the whole list again. TakeText and LoadExpression also reorder the
 * entries but leave the file alone, so the new order reaches the disk with the next save. Load
 * belongs before the first change, because a successful Save marks the list as loaded and a later
 * Load then returns at once.
 */
#include "app/search/saved_expression_list.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/expressions_path.h"
#include "foundation/files/user_folders.h"
#include "foundation/messages/error_reports.h"
#include "foundation/text/text_spans.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

// `exists` tells whether the file could be opened, so an empty file (true, no bytes) stays
// distinct from a missing one (false, no bytes).
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path, bool& exists)
{
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    if (!in)
        return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

SavedExpressionList::SavedExpressionList(std::string listName, std::filesystem::path path)
    : m_listName(std::move(listName)), m_path(std::move(path))
{
}

std::filesystem::path SavedExpressionList::GetFilePath() const
{
    return m_path.empty() ? GetExpressionsFilePath(m_listName) : m_path;
}

std::vector<uint8_t>
SavedExpressionList::WriteEntries(const std::vector<SavedExpressionEntry>& entries)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteCount(static_cast<uint32_t>(entries.size()));
    for (const SavedExpressionEntry& entry : entries)
        ar << entry.name << entry.value;
    // Closed before Detach takes the buffer, since the archive may still hold bytes it has not
    // passed on.
    ar.Close();
    return file.Detach();
}

void SavedExpressionList::ReadEntries(const std::vector<uint8_t>& bytes,
                                      std::vector<SavedExpressionEntry>& entries)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        // The entry joins the list only after both strings are read: if the third of three entries
        // breaks off, the exception leaves two whole ones in `entries`.
        SavedExpressionEntry entry;
        ar >> entry.name >> entry.value;
        entries.push_back(std::move(entry));
    }
}

void SavedExpressionList::Load()
{
    if (m_loaded)
        return;
    const std::filesystem::path path = GetFilePath();
    bool exists = false;
    const std::vector<uint8_t> bytes = ReadWholeFile(path, exists);
    // m_loaded stays false here, so a later Load tries the file again.
    if (!exists)
        return;
    std::vector<SavedExpressionEntry> entries;
    try {
        ReadEntries(bytes, entries);
    } catch (const CException& e) {
        ReportException(e);
        m_keepDamagedFile = true;
    }
    m_entries = std::move(entries);
    m_loaded = true;
}

bool SavedExpressionList::Save()
{
    const std::filesystem::path path = GetFilePath();
    std::filesystem::path temporary = path;
    temporary += ".qxtmp";
    try {
        // The flag is cleared after one copy, so a later save does not overwrite the .bad file
        // with the list written below.
        if (m_keepDamagedFile) {
            std::filesystem::path aside = path;
            aside += ".bad";
            std::error_code ignored;
            std::filesystem::copy_file(path, aside,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
            m_keepDamagedFile = false;
        }
        const std::vector<uint8_t> bytes = WriteEntries(m_entries);
        MakeFolders(path.parent_path());
        CFile file;
        CFileException error;
        if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                       &error))
            throw error;
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Flush();
        file.Close();
        std::filesystem::rename(temporary, path);
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        ReportException(e);
        return false;
    }
    m_loaded = true;
    return true;
}

std::string SavedExpressionList::GetName(int position) const
{
    if (position < 0 || position >= GetCount())
        return {};
    return m_entries[static_cast<size_t>(position)].name;
}

void SavedExpressionList::GetNames(std::vector<std::string>& names, int n) const
{
    for (int i = 0; i < n && i < GetCount(); ++i)
        names.push_back(m_entries[static_cast<size_t>(i)].name);
}

std::vector<SavedExpressionEntry>::iterator SavedExpressionList::FindEntry(const std::string& name)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const SavedExpressionEntry& e) { return EqualNoCase(e.name, name); });
}

// The pointer aims into m_entries, so a call that adds, removes or reorders entries makes it
// stale.
const SavedExpressionEntry* SavedExpressionList::Find(const std::string& name) const
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [&](const SavedExpressionEntry& e) { return EqualNoCase(e.name, name); });
    return found == m_entries.end() ? nullptr : &*found;
}

void SavedExpressionList::MoveToFront(std::vector<SavedExpressionEntry>::iterator entry)
{
    // Rotating just the range up to the entry keeps the others in order: with A, B, C and the
    // entry at B, the range A, B becomes B, A and C stays. `entry` must not be end().
    std::rotate(m_entries.begin(), entry, entry + 1);
}

bool SavedExpressionList::TakeText(const std::string& name, std::string& text)
{
    const auto entry = FindEntry(name);
    if (entry == m_entries.end())
        return false;
    text = entry->value;
    MoveToFront(entry);
    return true;
}

bool SavedExpressionList::LoadExpression(const std::string& name, CObject& object)
{
    std::string bytes;
    // The archive reads from a local copy of the value. The entry has moved to the front even when
    // Serialize then fails, and `object` may be left partly read.
    if (!TakeText(name, bytes))
        return false;
    try {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        return true;
    } catch (const CException&) {
        return false;
    }
}

void SavedExpressionList::AddText(const std::string& name, const std::string& text)
{
    // Adding "abc" where "ABC" exists removes the old entry, so the name is listed once, at the
    // front and in the new spelling.
    const auto existing = FindEntry(name);
    if (existing != m_entries.end()) {
        m_entries.erase(existing);
        Save();
    }
    m_entries.insert(m_entries.begin(), SavedExpressionEntry{name, text});
    Save();
}

void SavedExpressionList::AddExpression(const std::string& name, CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    const std::vector<uint8_t> bytes = file.Detach();
    AddText(name, std::string(bytes.begin(), bytes.end()));
}

void SavedExpressionList::Remove(const std::string& name)
{
    const auto entry = FindEntry(name);
    if (entry == m_entries.end())
        return;
    m_entries.erase(entry);
    Save();
}

void SavedExpressionList::Rename(const std::string& oldName, const std::string& newName)
{
    const auto entry = FindEntry(oldName);
    if (entry == m_entries.end())
        return;
    // The entry keeps its place and value. That no other entry has newName is left to the caller
    // to ensure, as lookups stop at the first match.
    entry->name = newName;
    Save();
}

// Built on the first call and shared by later callers; building it reads no file, so Load is a
// separate step.
SavedExpressionList& SearchExpressionList()
{
    static SavedExpressionList list("SrchExpr");
    return list;
}

SavedExpressionList& InternetExpressionList()
{
    static SavedExpressionList list("InetExpr");
    return list;
}

SavedExpressionList& PubMedExpressionList()
{
    static SavedExpressionList list("PmedExpr");
    return list;
}

} // namespace qx
