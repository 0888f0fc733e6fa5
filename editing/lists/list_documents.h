// The documents of term lists and journal lists: CGenericListDoc adapts a ListFile
// (database/lists/list_file.h); CTermListDoc and CJournalListDoc differ in file kind, column
// headings, the setting of their column widths and the import line rules.
//
// A list document is never saved as a whole: every add, replace and delete goes into its
// file when it is made, a close never asks to save, and the file header is written after an
// import and when the file closes. A new list creates its file at once (CQDocument).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "platform/service_slot.h"
#include "resources/command_ids.h"

namespace qx {

class CGenericListDoc : public CQDocument {
    QX_DECLARE_DYNAMIC(CGenericListDoc)
public:
    explicit CGenericListDoc(uint16_t kind);
    ~CGenericListDoc() override;

    CQFile& GetStorageFile() override { return m_file; }
    ListFile& GetListFile() { return m_file; }
    uint16_t GetFileKind() const override { return m_file.GetKind(); }
    uint16_t GetFileVersion() const override { return kListFileVersion; }
    uint16_t GetHeaderWord1() const override { return 0; }
    uint16_t GetHeaderWord2() const override { return 0; }
    // Changes are in the file already: nothing to save.
    bool SaveModified() override { return true; }

    // Appends the list window's column headings.
    virtual void GetColumnHeadings(std::vector<std::string>& headings) const = 0;
    // The value of "Term List Options" that keeps the list window's column widths.
    virtual const char* GetColumnWidthsKey() const = 0;
    // Fills an emptied entry from one line of an imported text file (without its newline).
    virtual void ParseImportLine(ListEntry& entry, std::string_view line) const = 0;

    bool IsJournalList() const { return m_file.IsJournalList(); }

    // Asks whether DOS characters are to be translated (Cancel ends here), then imports the
    // text file with a progress window. Afterwards, also after Stop, Cancel or an error, the
    // header is written and the views are told (hint 0); then an error is reported. Entries
    // stored before an error stay. False after Cancel or an error.
    bool ImportTextFile(const std::filesystem::path& path);
    // Import is offered only while the list can be written.
    bool CanImportTextFile() { return m_file.IsOpen() && m_file.IsWritable(); }
    // Writes the list to a text file with a progress window; a failure is reported as a
    // failed save of that file. False when it failed.
    bool ExportList(const std::filesystem::path& path);

private:
    ListFile m_file;
};

class CTermListDoc : public CGenericListDoc {
    QX_DECLARE_SERIAL(CTermListDoc)
public:
    CTermListDoc() : CGenericListDoc(kTermListFileKind) {}
    void GetColumnHeadings(std::vector<std::string>& headings) const override;
    const char* GetColumnWidthsKey() const override { return "Column Widths.3"; }
    void ParseImportLine(ListEntry& entry, std::string_view line) const override
    {
        ParseTermImportLine(entry, line);
    }
};

// Adds a journal list's path to the program's recent journal lists.
using RecentJournalListHandler = std::function<void(const std::filesystem::path&)>;
ServiceSlot<RecentJournalListHandler>& RecentJournalListSlot();

class CJournalListDoc : public CGenericListDoc {
    QX_DECLARE_SERIAL(CJournalListDoc)
public:
    CJournalListDoc() : CGenericListDoc(kJournalListFileKind) {}
    void GetColumnHeadings(std::vector<std::string>& headings) const override;
    const char* GetColumnWidthsKey() const override { return "Column Widths.2"; }
    void ParseImportLine(ListEntry& entry, std::string_view line) const override
    {
        ParseJournalImportLine(entry, line);
    }
    // A path that goes to the recent files goes to the recent journal lists instead (the
    // handler installed through editing_services.h; tools keep none).
    void SetPathName(const std::filesystem::path& path, bool addToMRU = true) override;
};

// Document strings of the two list templates.
inline constexpr const char* kJournalListDocStrings =
    "\n\nJournal List\nJournal Lists (*.qjl)\n.qjl\n\n\n.QJL\nJournal List";
inline constexpr const char* kTermListDocStrings =
    "\n\nTerm List\nTerm Lists (*.qjl)\n.qjl\n\n\n.QJL\nTerm List";

} // namespace qx
