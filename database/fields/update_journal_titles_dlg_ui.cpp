/*
 * Asks which user-defined workforms should have their journal titles moved, and carries out the
 * answer. The dialog edits the caller's map directly: list items are tied to map entries by
 * position alone, so the map's keys must not change while it is open. ChooseWorkformRemap runs the
 * whole sequence around the dialog, from collecting candidates to rewriting definitions and
 * reporting failures.
 */
#include "database/fields/update_journal_titles_dlg_ui.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/strings_journal_titles.h"

namespace qx {

namespace {

// The three paragraphs of the explanation, in order.
// The layout's size in dialog units: the text 293 x 83 above the list 295 x 90.
const wxSize kTextSize(293, 83);
const wxSize kListSize(295, 90);

} // namespace

CUpdateJournalTitlesDlg::CUpdateJournalTitlesDlg(WorkformRemapMap& map,
                                                 const WorkformList& workforms, wxWindow* parent)
    : wxDialog(parent, kDialogId, ResourceStringToWx(IDS_UPDATE_JOURNAL_TITLES)), m_map(map)
{
    std::string text;
    // The string ids must be consecutive; a blank line goes between paragraphs but not before the
    // first.
    for (unsigned id = IDS_JOURNAL_TITLES_WHY; id <= IDS_JOURNAL_TITLES_WHY_LAST; ++id)
        text += (text.empty() ? "" : "\n\n") + LoadResourceString(id);
    auto* explanation = new wxStaticText(this, kTextId, StringTableToWx(text));
    // Wrapped before the sizer is fitted, so that the dialog's height allows for the wrapped
    // lines.
    explanation->Wrap(ConvertDialogToPixels(kTextSize).x);

    m_list = new wxCheckListBox(this, kListId, wxDefaultPosition, ConvertDialogToPixels(kListSize));
    // Appended in map order, ascending by id, which both transfer methods rely on. Ids 30 and 41
    // would become items 0 and 1.
    for (const auto& [id, choice] : m_map)
        m_list->Append(StoredToWx(workforms.GetName(id)));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(explanation, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(m_list, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->Add(ok, 0, wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 8);
    SetSizerAndFit(top);
    CentreOnParent();
    TransferDataToWindow(); // the check marks are there before the dialog shows
}

// Wrap puts its line breaks into the label, so the text returned here contains them as well as the
// paragraph breaks.
std::string CUpdateJournalTitlesDlg::GetExplanation() const
{
    return WxToUtf8(FindWindow(kTextId)->GetLabel());
}

bool CUpdateJournalTitlesDlg::TransferDataToWindow()
{
    unsigned item = 0;
    for (const auto& [id, choice] : m_map)
        m_list->Check(item++, choice != 0);
    return true;
}

// Runs on OK and reduces each choice to 0 or 1; on Cancel the map keeps the choices it was opened
// with.
bool CUpdateJournalTitlesDlg::TransferDataFromWindow()
{
    unsigned item = 0;
    for (auto& [id, choice] : m_map)
        choice = m_list->IsChecked(item++) ? 1 : 0;
    return true;
}

bool RunUpdateJournalTitlesDialog(WorkformRemapMap& map, const WorkformList& workforms,
                                  wxWindow* parent)
{
    CUpdateJournalTitlesDlg dialog(map, workforms, parent);
    return dialog.ShowModal() == wxID_OK;
}

// False means only that the user cancelled, in which case no choice is saved and no workform
// rewritten. An empty map answers true without showing the dialog, and so does a run in which some
// workforms could not be updated, since those are merely reported.
bool ChooseWorkformRemap(WorkformRemapMap& map, WorkformList& workforms, wxWindow* parent)
{
    CollectWorkformRemap(map, workforms);
    if (map.empty())
        return true;
    // Needed after collecting, which enters each workform with 0; otherwise earlier choices would
    // show unchecked and OK would save them as 0.
    LoadWorkformRemapChoices(map);
    if (!RunUpdateJournalTitlesDialog(map, workforms, parent))
        return false;
    // Choices are stored before the rewrite, so they stay remembered even for a workform whose
    // file fails to open or save.
    SaveWorkformRemapChoices(map);
    ReportWorkformsNotUpdated(RemapWorkformDefinitions(map, workforms));
    return true;
}

} // namespace qx
