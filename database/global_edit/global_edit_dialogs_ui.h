// The dialogs of the four global edit commands. Each edits a copy of its command's settings
// (global_edit_operations.h) and hands it back on OK; OK is enabled only while the values can
// run: Global Edit with a field selected, Find/Replace with a field and a find text, Move Field
// with two different fields, Change Workform with a workform chosen (the chosen item's id, never
// a look-up by name). Typed text shows a tab as "^t", a line feed as "^l" and a carriage return
// as "^p", and those escapes become the characters again.
//
// Beside the find and the replace text of Global Find/Replace a button runs Insert Term over
// the database; the chosen term replaces the selection of the text beside it.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "database/global_edit/global_edit_commands.h"
#include "database/global_edit/global_edit_operations.h"
#include "foundation/views/field_picker_ui.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace qx {

class DBDocument;
class WorkformListBase;

class CGlobalEditDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3093;
    static constexpr int kModeId = 2077;
    static constexpr int kTextId = 2095;

    CGlobalEditDlg(wxWindow* parent, const GlobalEditSettings& values);
    const GlobalEditSettings& GetValues() const { return m_values; }
    FieldPicker& GetPicker() { return m_picker; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    GlobalEditSettings m_values;
    FieldPicker m_picker;
    wxChoice* m_mode;
};

class CGlobalFindReplaceDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3094;
    static constexpr int kFindId = 2096;
    static constexpr int kReplaceId = 2098;
    static constexpr int kMatchCaseId = 2056;
    static constexpr int kWholeWordsId = 2057;
    static constexpr int kFindTermId = 2336;
    static constexpr int kReplaceTermId = 2339;

    // `doc`: the database whose terms Insert Term offers first (null: no Insert Term).
    CGlobalFindReplaceDlg(wxWindow* parent, const FindReplaceSettings& values,
                          DBDocument* doc = nullptr);
    const FindReplaceSettings& GetValues() const { return m_values; }
    FieldPicker& GetPicker() { return m_picker; }
    wxTextCtrl* GetFindEdit() const { return m_find; }
    wxTextCtrl* GetReplaceEdit() const { return m_replace; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void UpdateOk();
    void AddTextRow(wxSizer* column, const char* label, wxTextCtrl* edit, int buttonId);
    void InsertTerm(wxTextCtrl* edit);

    FindReplaceSettings m_values;
    DBDocument* m_doc;
    FieldPicker m_picker;
    wxTextCtrl* m_find;
    wxTextCtrl* m_replace;
    wxCheckBox* m_matchCase;
    wxCheckBox* m_wholeWords;
};

class CGlobalMoveFieldDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3095;
    static constexpr int kFromId = 2219;
    static constexpr int kToId = 2223;
    static constexpr int kModeId = 2048;

    CGlobalMoveFieldDlg(wxWindow* parent, const MoveFieldSettings& values);
    const MoveFieldSettings& GetValues() const { return m_values; }
    wxChoice* GetFrom() const { return m_from; }
    wxChoice* GetTo() const { return m_to; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void UpdateOk();

    MoveFieldSettings m_values;
    wxChoice* m_from;
    wxChoice* m_to;
    wxChoice* m_mode;
};

class CGlobalChangeWorkformDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3097;
    static constexpr int kWorkformId = 2224;

    // The names of `workforms`, sorted; the first is chosen when the dialog opens.
    CGlobalChangeWorkformDlg(wxWindow* parent, const WorkformListBase& workforms);
    const ChangeWorkformSettings& GetValues() const { return m_values; }
    wxChoice* GetWorkforms() const { return m_workforms; }
    bool TransferDataFromWindow() override;

private:
    void UpdateOk();

    ChangeWorkformSettings m_values;
    wxChoice* m_workforms;
};

// Modal runs on the settings; false for Cancel.
bool RunGlobalEditDialog(wxWindow* parent, GlobalEditSettings& values);
bool RunGlobalFindReplaceDialog(wxWindow* parent, FindReplaceSettings& values,
                                DBDocument* doc = nullptr);
bool RunGlobalMoveFieldDialog(wxWindow* parent, MoveFieldSettings& values);
bool RunGlobalChangeWorkformDialog(wxWindow* parent, ChangeWorkformSettings& values);

// The dialogs above, parented to the application's top window, as the global edit commands'
// (database_services.h).
GlobalEditDialogs MakeGlobalEditDialogs();

} // namespace qx
