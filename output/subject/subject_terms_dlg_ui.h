// The "Subject Terms" dialog: the terms of a subject index in key order, each with its number
// of records, of which the user chooses those the subject bibliography lists. A click toggles
// a term, Space selects the current one and other characters jump to the term typed. OK is
// enabled only while at least one term is chosen.
#pragma once

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "database/lists/index_key_list_box_ui.h"
#include "database/record_set.h"
#include "foundation/views/pick_list_ui.h"

class wxButton;

namespace qx {

class SubjectIndex;

// The grid list of the terms, with a set of chosen rows drawn in the highlight colours.
class CSubjectTermListBox : public CIndexKeyListBox {
public:
    // Rows outside 0 to the row count - 1 are ignored.
    void ToggleRow(int32_t row);
    void AddRow(int32_t row);
    void ClearSelection();
    void SelectAll();
    bool IsRowSelected(int32_t row) const { return m_selected.Contains(row); }
    int32_t GetSelectedCount() const { return m_selected.Count(); }
    const RecordSet& GetSelectedRows() const { return m_selected; }
    void SetSelectedRows(const RecordSet& rows);
    // Called after every change the user makes (toggle, add, clear; not select all).
    std::function<void()> onSelectionChanged;

    void OnDrawCell(int32_t column, int32_t row, GridNotification& record) override;
    void OnCellClick(int32_t row, GridNotification& record) override;
    void OnGridChar(int32_t row, GridNotification& record) override;

private:
    int32_t RowCount() const;
    void Changed();

    RecordSet m_selected;
};

class CSubjectTermsDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3149;
    static constexpr int kListId = 2344;

    // Shows the index's terms with `selected` (row numbers) chosen.
    CSubjectTermsDlg(SubjectIndex& index, const RecordSet& selected, wxWindow* parent);

    CSubjectTermListBox& GetList() { return m_list; }
    const RecordSet& GetSelectedRows() const { return m_list.GetSelectedRows(); }
    wxString GetCountText() const { return m_pick->GetCountText(); }
    void SelectAllTerms(bool select);

private:
    void PickAll(bool select);

    CSubjectTermListBox m_list;
    std::unique_ptr<PickList> m_pick;
    wxButton* m_ok = nullptr;
};

// Runs the dialog over the index starting from `selected`; on OK the chosen rows replace
// `selected` and true is answered; Cancel leaves it as it was.
bool RunSubjectTermsDialog(wxWindow* parent, SubjectIndex& index, RecordSet& selected);

} // namespace qx
