/*
 * Lets the user edit a key text and a sort order, and hands both back as a request. The
 * constructor fills the combo from the opening order, and each choice renames the text label after
 * the first key of the chosen order. Item numbers are decoded with m_openedOrder, which therefore
 * keeps its opening value while the dialog lives.
 */
#include "app/database_window/go_to_record_dialog_ui.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/db_document.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

const SortSpec& SpecOf(DBDocument& doc, unsigned order)
{
    return doc.GetSortSpec(order);
}

} // namespace

CGoToRecordDlg::CGoToRecordDlg(wxWindow* parent, DBDocument& doc, const GoToRecordRequest& request)
    : wxDialog(parent, wxID_ANY, wxS("Go to Record")), m_doc(doc), m_openedOrder(request.order)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(8)));
    grid->AddGrowableCol(1);

    m_label = new wxStaticText(this, kLabelId, wxString());
    m_text = new wxTextCtrl(this, kTextId, Utf8ToWx(request.text));
    m_text->SetMaxLength(kGoToMaxTextLength);
    m_text->SetMinSize(wxSize(FromDIP(260), -1));
    grid->Add(m_label, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_text, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, wxID_ANY, wxS("&Sort order:")), 0, wxALIGN_CENTER_VERTICAL);
    m_orders = new wxChoice(this, kOrderComboId);
    // The items must stay in this order, because the selection is turned back into a sort order by
    // its position alone.
    for (const std::string& item : GoToComboItems(request.order, SpecOf(doc, request.order)))
        m_orders->Append(StringTableToWx(item));
    m_orders->SetSelection(GoToItemOfOrder(request.order));
    grid->Add(m_orders, 1, wxEXPAND);

    top->Add(grid, 1, wxEXPAND | wxALL, FromDIP(12));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(top);
    CentreOnParent();

    m_orders->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateLabel(); });
    // SetSelection sends no choice event, so the label is filled by hand the first time.
    UpdateLabel();
    // A character that opened the dialog is continued: the caret goes after it.
    m_text->SetFocus();
    // With "s" as the opening text the caret stands at 1, and typing "m" gives "sm" rather than
    // replacing or preceding the first character.
    m_text->SetInsertionPoint(request.text.empty() ? 0 : 1);
    m_text->ShowPosition(m_text->GetInsertionPoint());
}

void CGoToRecordDlg::UpdateLabel()
{
    const int item = m_orders->GetSelection();
    // With nothing selected, the label keeps its last text.
    if (item == wxNOT_FOUND)
        return;
    const unsigned order = GoToOrderOfItem(item, m_openedOrder);
    m_label->SetLabel(StringTableToWx(GoToLabel(SpecOf(m_doc, order))));
    // The new label may be wider or narrower, so the columns are laid out again.
    Layout();
}

GoToRecordRequest CGoToRecordDlg::GetRequest() const
{
    GoToRecordRequest request;
    request.text = WxToUtf8(m_text->GetValue());
    request.order = GoToOrderOfItem(m_orders->GetSelection(), m_openedOrder);
    return request;
}

bool RunGoToRecordDialog(wxWindow* parent, DBDocument& doc, GoToRecordRequest& request)
{
    CGoToRecordDlg dialog(parent, doc, request);
    // On Cancel the caller's request keeps its old text and order.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    request = dialog.GetRequest();
    return true;
}

} // namespace qx
