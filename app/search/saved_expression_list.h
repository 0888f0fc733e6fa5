// SavedExpressionList: named search expressions (or archived query objects) kept most
// recently used first, and written to a file of the list's name after every change.
//
// File (little-endian, the archive forms of platform/archive.h):
// | field   | form   | meaning                                                       |
// |---------|--------|---------------------------------------------------------------|
// | count   | count  | u16, or FF FF then u32 from 0xFFFF on                          |
// | entries | repeat | per entry, most recent first: name (string), value (string)   |
// Every length and count read is checked against the bytes left in the file.
//
// Load reads the file when the list is not yet loaded, replacing what the list holds; a
// missing file leaves the list as it is and not loaded. A file that reads only in part keeps
// the entries read, and is copied aside (its name + ".bad") before the next save replaces
// it. Save writes a temporary file in the same folder and renames it over the file, so a
// failed save leaves the old file; a saved list counts as loaded. Read and write errors are
// reported once through the prompt service. Names compare without letter case
// (Windows-1252). Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qx {

class CObject;

struct SavedExpressionEntry {
    std::string name;
    std::string value; // an expression text, or the bytes of an archived object
};

class SavedExpressionList {
public:
    // The file is `path`; an empty path gives GetExpressionsFilePath(listName) at first use.
    explicit SavedExpressionList(std::string listName, std::filesystem::path path = {});

    const std::string& GetListName() const { return m_listName; }
    std::filesystem::path GetFilePath() const;
    bool IsLoaded() const { return m_loaded; }

    void Load();
    // False after a reported failure (the list in memory is unchanged).
    bool Save();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The name at a position; "" beyond the end.
    std::string GetName(int position) const;
    // Appends the names of the first n entries.
    void GetNames(std::vector<std::string>& names, int n) const;
    const SavedExpressionEntry* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }

    // The value of the entry, which moves to the front (not saved); false when there is none.
    bool TakeText(const std::string& name, std::string& text);
    // Loads the object from the entry's bytes, moving the entry to the front (not saved);
    // false when there is none or the bytes do not load (no message).
    bool LoadExpression(const std::string& name, CObject& object);
    // Replaces an entry of that name, then puts the new one first; saved.
    void AddText(const std::string& name, const std::string& text);
    // The object's archive image as the value.
    void AddExpression(const std::string& name, CObject& object);
    // Both saved; nothing when there is no entry of that name.
    void Remove(const std::string& name);
    void Rename(const std::string& oldName, const std::string& newName);

    // The file image of entries, and back (CArchiveException on damage; `entries` then holds
    // those read before it).
    static std::vector<uint8_t> WriteEntries(const std::vector<SavedExpressionEntry>& entries);
    static void ReadEntries(const std::vector<uint8_t>& bytes,
                            std::vector<SavedExpressionEntry>& entries);

private:
    std::vector<SavedExpressionEntry>::iterator FindEntry(const std::string& name);
    void MoveToFront(std::vector<SavedExpressionEntry>::iterator entry);

    std::string m_listName;
    std::filesystem::path m_path;
    bool m_loaded = false;
    bool m_keepDamagedFile = false; // copy the file aside before the next save
    std::vector<SavedExpressionEntry> m_entries;
};

// The Search tab's list, "SrchExpr", kept for the life of the program (loaded by the first
// search view).
SavedExpressionList& SearchExpressionList();
// The rows archives of the catalogue search ("InetExpr") and of the PubMed search ("PmedExpr"),
// loaded by the first view of their kind.
SavedExpressionList& InternetExpressionList();
SavedExpressionList& PubMedExpressionList();

} // namespace qx
