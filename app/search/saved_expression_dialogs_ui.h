// The dialogs of saved search expressions: Add (a name for the current expression), Load
// (choose one name), Organize (rename and delete, each change saved at once) and Rename;
// and ReplaceMenuItemRun, which lists names in a menu. Names are stored text (Windows-1252).
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

class wxListBox;
class wxMenu;
class wxTextCtrl;

namespace qx {

class SavedExpressionList;

// A name for an expression: OK only while the name is not empty; a name the list already
// holds asks whether to replace it (No keeps the dialog open).
class CAddSearchExpressionDlg : public wxDialog {
public:
    static constexpr int kNameId = 2108;
    CAddSearchExpressionDlg(wxWindow* parent, const SavedExpressionList& list);
    std::string GetExpressionName() const;

protected:
    // The caption and the question asked on OK; the rename dialog refuses instead.
    CAddSearchExpressionDlg(wxWindow* parent, const SavedExpressionList& list,
                            const wxString& title, const std::string& name);
    virtual bool AcceptName(const std::string& name);
    const SavedExpressionList& List() const { return m_list; }

private:
    void OnOk(wxCommandEvent& event);

    const SavedExpressionList& m_list;
    wxTextCtrl* m_name = nullptr;
};

// The new name of an entry: refused (message IDS_EXPRESSION_NAME_EXISTS) when any entry has it.
class CRenameSearchExpressionDlg : public CAddSearchExpressionDlg {
public:
    CRenameSearchExpressionDlg(wxWindow* parent, const SavedExpressionList& list,
                               const std::string& name);

protected:
    bool AcceptName(const std::string& name) override;
};

// One name from the sorted list; a double click acts as OK.
class CLoadSearchExpressionsDlg : public wxDialog {
public:
    static constexpr int kListId = 2107;
    CLoadSearchExpressionsDlg(wxWindow* parent, const SavedExpressionList& list);
    std::string GetExpressionName() const;

private:
    wxListBox* m_names = nullptr;
    std::vector<std::string> m_sorted;
};

// Rename and delete entries of the list; every change is saved at once.
class COrganizeSearchExpressionsDlg : public wxDialog {
public:
    static constexpr int kListId = 2107;
    static constexpr int kRenameId = 2109;
    static constexpr int kDeleteId = 2106;
    COrganizeSearchExpressionsDlg(wxWindow* parent, SavedExpressionList& list);

    // The lines as shown (stored names).
    const std::vector<std::string>& GetLines() const { return m_lines; }
    void RenameSelected();
    void DeleteSelected();

private:
    void UpdateButtons();
    void Select(int line);

    SavedExpressionList& m_list;
    std::vector<std::string> m_lines;
    wxListBox* m_names = nullptr;
};

// Replaces the items with ids first, first + 1, ... found from the item with id `first`
// (the end of the menu when there is none) by one item per name (ids counting up from
// first), or by one disabled item with string `emptyTextId` when there are no names.
// Ids are command numbers; names are stored text.
void ReplaceMenuItemRun(wxMenu& menu, unsigned first, const std::vector<std::string>& names,
                        unsigned emptyTextId);

// The Expressions menu over `list`: Add, Organize, a separator, the ten latest names (or the
// disabled "no saved expressions" line) and "Expressions...". The caller owns it.
wxMenu* NewExpressionsMenu(const SavedExpressionList& list);

} // namespace qx
