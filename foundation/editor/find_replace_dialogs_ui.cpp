/*
 * Builds the Find and Replace dialogs and turns button presses into requests for the code that
 * opened them. Each dialog works on its own copy of the find state: TakeValues moves the controls
 * into it and into the histories, and has to run before the state is handed on. Find ends with the
 * button's code; Replace calls its handler for each press and uses the answer to choose the next
 * default button, with ReplaceButtonsFor deciding what the scope allows.
 */
#include "foundation/editor/find_replace_dialogs_ui.h"

#include <initializer_list>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

wxComboBox* HistoryCombo(wxWindow* parent, const std::string& text,
                         const std::vector<std::string>& history)
{
    wxArrayString items;
    for (const std::string& entry : history)
        items.Add(Utf8ToWx(entry));
    auto* combo = new wxComboBox(parent, wxID_ANY, Utf8ToWx(text), wxDefaultPosition,
                                 parent->FromDIP(wxSize(260, -1)), items, wxCB_DROPDOWN);
    return combo;
}

// The label and box of one text row.
void AddRow(wxFlexGridSizer* grid, wxWindow* parent, const char* label, wxWindow* box)
{
    // Two adds make one row of the two-column grid; the callers let column 1 grow, so the box
    // takes the extra width.
    grid->Add(new wxStaticText(parent, wxID_ANY, Utf8ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(box, 1, wxEXPAND);
}

// Both dialogs: their texts and options on the left, a column of buttons on the right.
void LayOut(wxDialog& dialog, wxSizer* left, std::initializer_list<wxButton*> buttons, int gap)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : buttons)
        column->Add(button, 0, wxEXPAND | wxBOTTOM, gap);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxALL, dialog.FromDIP(10));
    sizer->Add(column, 0, wxTOP | wxRIGHT | wxBOTTOM, dialog.FromDIP(10));
    // Comes after everything is added, since the fit measures the contents; the dialog then owns
    // the sizers.
    dialog.SetSizerAndFit(sizer);
    dialog.SetEscapeId(wxID_CANCEL);
}

std::string Utf8(const wxComboBox* box)
{
    return WxToUtf8(box->GetValue());
}

} // namespace

// Fields without a control here, such as replaceText, stay in the copy and come back unchanged
// from GetState. Cancel needs no handler: wxDialog itself ends on wxID_CANCEL.
CKxFindDlg::CKxFindDlg(wxWindow* parent, const CKxFindState& state)
    : wxDialog(parent, wxID_ANY, wxS("Find")), m_state(state)
{
    const int gap = FromDIP(6);
    m_find = HistoryCombo(this, state.findText, KxFindHistory());
    m_wholeWord = new wxCheckBox(this, wxID_ANY, wxS("Match &whole word only"));
    m_matchCase = new wxCheckBox(this, wxID_ANY, wxS("Match &case"));
    m_wholeWord->SetValue(state.wholeWord);
    m_matchCase->SetValue(state.matchCase);
    auto* findNext = new wxButton(this, wxID_ANY, wxS("&Find Next"));
    auto* markAll = new wxButton(this, wxID_ANY, wxS("&Mark All"));
    auto* cancel = new wxButton(this, wxID_CANCEL, wxS("Cancel"));
    findNext->SetDefault();

    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    AddRow(grid, this, "Fi&nd what:", m_find);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(m_wholeWord, 0, wxBOTTOM, gap);
    left->Add(m_matchCase);
    LayOut(*this, left, {findNext, markAll, cancel}, gap);

    // TakeValues runs before EndModal, so GetState is up to date once ShowModal returns. EndModal
    // requires the dialog to be shown modally.
    findNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(TakeValues(kFindNextId)); });
    markAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(TakeValues(kMarkAllId)); });
    m_find->SetFocus();
}

int CKxFindDlg::TakeValues(int id)
{
    m_state.findText = Utf8(m_find);
    m_state.wholeWord = m_wholeWord->GetValue();
    m_state.matchCase = m_matchCase->GetValue();
    PushHistory(KxFindHistory(), m_state.findText, false);
    // An empty find text still goes into the state, but the caller sees a cancelled dialog.
    return m_state.findText.empty() ? wxID_CANCEL : id;
}

CKxReplaceDlg::CKxReplaceDlg(wxWindow* parent, const CKxFindState& state, bool hasSelection,
                             bool scopeSelection, Handler handler)
    : wxDialog(parent, wxID_ANY, wxS("Replace")), m_state(state), m_handler(std::move(handler))
{
    const int gap = FromDIP(6);
    m_find = HistoryCombo(this, state.findText, KxFindHistory());
    m_replace = HistoryCombo(this, state.replaceText, KxReplaceHistory());
    // The latest replacement, even an empty one, is shown in place of state.replaceText.
    if (!KxReplaceHistory().empty())
        m_replace->SetSelection(0);
    m_wholeWord = new wxCheckBox(this, wxID_ANY, wxS("Match &whole word only"));
    m_matchCase = new wxCheckBox(this, wxID_ANY, wxS("Match &case"));
    m_wholeWord->SetValue(state.wholeWord);
    m_matchCase->SetValue(state.matchCase);
    auto* scope = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Replace in"));
    m_wholeFile = new wxRadioButton(scope->GetStaticBox(), wxID_ANY, wxS("&Whole file"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_selection = new wxRadioButton(scope->GetStaticBox(), wxID_ANY, wxS("&Selection"));
    scope->Add(m_wholeFile, 0, wxALL, gap / 2);
    scope->Add(m_selection, 0, wxALL, gap / 2);
    // Asking for the selection scope without a selection falls back to the whole file.
    const bool selectionScope = hasSelection && scopeSelection;
    m_wholeFile->SetValue(!selectionScope);
    m_selection->SetValue(selectionScope);
    m_selection->Enable(hasSelection);

    m_findNext = new wxButton(this, wxID_ANY, wxS("&Find Next"));
    m_replaceOne = new wxButton(this, wxID_ANY, wxS("&Replace"));
    m_replaceAll = new wxButton(this, wxID_ANY, wxS("Replace &All"));
    m_cancel = new wxButton(this, wxID_CANCEL, wxS("Cancel"));

    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    AddRow(grid, this, "Fi&nd what:", m_find);
    AddRow(grid, this, "Re&place with:", m_replace);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    checks->Add(m_wholeWord, 0, wxBOTTOM, gap);
    checks->Add(m_matchCase);
    options->Add(checks, 1, wxALIGN_BOTTOM | wxRIGHT, gap);
    options->Add(scope, 0);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(options, 0, wxEXPAND);
    LayOut(*this, left, {m_findNext, m_replaceOne, m_replaceAll, m_cancel}, gap);

    m_findNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressButton(kFindNextId); });
    m_replaceOne->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressButton(kReplaceId); });
    m_replaceAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressButton(kReplaceAllId); });
    // Bound after the buttons are made, because UpdateButtons uses them through their pointers. In
    // the whole-file scope, a new find text makes Find Next the default again, in place of the
    // Replace or Cancel left by an earlier press.
    m_find->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(kFindNextId); });
    for (wxRadioButton* radio : {m_wholeFile, m_selection})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateButtons(kFindNextId); });
    UpdateButtons(kFindNextId);
    m_find->SetFocus();
}

bool CKxReplaceDlg::IsScopeSelection() const
{
    return m_selection->GetValue();
}

// The ids are the editor's own and are not given to the wx windows, so the buttons are matched to
// them here; an id not listed gives Cancel.
wxButton* CKxReplaceDlg::GetButton(int id) const
{
    switch (id) {
    case kFindNextId:
        return m_findNext;
    case kReplaceId:
        return m_replaceOne;
    case kReplaceAllId:
        return m_replaceAll;
    default:
        return m_cancel;
    }
}

void CKxReplaceDlg::UpdateButtons(int defaultId)
{
    // The scope can overrule the request: with the selection as scope, asking for kFindNextId
    // yields Replace All, and m_defaultId keeps what was granted.
    const KxReplaceButtons state = ReplaceButtonsFor(IsScopeSelection(), defaultId);
    m_findNext->Enable(state.findNext);
    m_replaceOne->Enable(state.replace);
    m_replaceAll->Enable(state.replaceAll);
    m_defaultId = state.defaultId;
    wxButton* chosen = GetButton(m_defaultId);
    if (GetDefaultItem() != chosen)
        chosen->SetDefault();
}

void CKxReplaceDlg::TakeValues()
{
    m_state.findText = Utf8(m_find);
    m_state.replaceText = Utf8(m_replace);
    m_state.wholeWord = m_wholeWord->GetValue();
    m_state.matchCase = m_matchCase->GetValue();
    PushHistory(KxFindHistory(), m_state.findText, false);
    // An empty replacement is a valid way to delete matches, so it is remembered too.
    PushHistory(KxReplaceHistory(), m_state.replaceText, true);
}

bool CKxReplaceDlg::PressButton(int id)
{
    // Must come first, since the handler is given m_state. Unlike in Find, an empty find text is
    // passed on.
    TakeValues();
    const bool found = m_handler && m_handler(id, m_state, IsScopeSelection());
    // After a match, Replace becomes the default, so Enter can go on to replace it; after a miss
    // or a Replace All it is Cancel. In the selection scope Replace All stays the default whatever
    // is asked.
    if (id == kReplaceAllId)
        UpdateButtons(kCancelId);
    else
        UpdateButtons(found ? kReplaceId : kCancelId);
    return found;
}

} // namespace qx
