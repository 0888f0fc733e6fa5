// The output commands of a record list: Copy Formatted Records and Copy In-text Citations of
// the highlighted records (with the database's copy special settings), and the bibliography's
// preview, print and save (output/bibliography). Print (Ctrl+P), Print Preview and Print
// Bibliography on the menu all preview; the bar's Print Bibliography prints after the print
// dialog. The subject bibliography's preview, print and save run the same way
// (output/subject). The bibliography commands need a record in the database, the copies a
// highlighted record; Configure Bibliography and Configure Copy Special run their settings
// sheets and store what they set in the database.
#pragma once

#include <functional>

#include "platform/docview/cmd_target.h"

class wxWindow;

namespace qx {

class CRecordListBox;
class DBDocument;
class RecordSet;
struct ClipboardBlocks;
struct RecordListSource;

// What a bibliography command does with the list's records: ID_PREVIEW_BIBLIOGRAPHY,
// ID_PRINT_BIBLIOGRAPHY or ID_SAVE_BIBLIOGRAPHY, or the same three of a subject bibliography. The
// program's runs the output commands; tests install their own (null: the program's again).
using BibliographyAction =
    std::function<void(unsigned action, wxWindow* parent, const RecordListSource& source)>;
void SetBibliographyAction(BibliographyAction action);

// Copy Formatted Records (or Copy In-text Citations) of `records` with the database's copy
// special settings and style; the record window's copies come here too. The clipboard stays as
// it was when the copy cannot be made (the user is told why).
void CopySpecialRecords(DBDocument& doc, const RecordSet& records, bool citations);
// The formatted references of `records` as Copy Formatted Records would copy them; false
// (blocks untouched, nothing said) when they cannot be made or Stop was pressed.
bool FormatRecordsForCopy(DBDocument& doc, const RecordSet& records, ClipboardBlocks& blocks);

class RecordListOutputCommands : public CCmdTarget {
public:
    // Neither is owned; `window` parents the dialogs and previews.
    RecordListOutputCommands(DBDocument& doc, CRecordListBox& list, wxWindow* window);

    // The action a command id runs (ID_PREVIEW_BIBLIOGRAPHY for Print and Print Preview), or 0
    // for an id that is not a bibliography command.
    static unsigned BibliographyActionOf(unsigned id);

private:
    void RunBibliography(unsigned id);
    void CopySpecial(bool citations);

    DBDocument& m_doc;
    CRecordListBox& m_list;
    wxWindow* m_window;
};

} // namespace qx
