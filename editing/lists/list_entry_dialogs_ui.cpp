/*
 * Builds the list window's two dialogs, one for an entry's texts and one for the grid font,
 * sharing a button column. The entry dialog keeps a ListEntry copy: SetEntry fills it and the
 * controls, TransferDataFromWindow replaces it after checking, and RunListEntryDialog hands it
 * back on OK. The font dialog keeps no copy; its getters read the combo boxes, so call them while
 * the dialog exists.
 */
#include "editing/lists/list_entry_dialogs_ui.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "editing/lists/list_window_model.h"
#include "foundation/messages/messages.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/window_ui.h"
#include "platform/prompt.h"
#include "resources/strings_lists.h"

namespace qx {

namespace {

const char* const kTermLabels[] = {"&Term:", "&Note:"};
const char* const kJournalLabels[] = {"&Journal Title:", "Journal &Abbreviation:", "&Note:"};

// OK, Cancel and Help at the right, one above the other.
wxSizer* MakeButtonColumn(wxWindow* parent)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(parent, wxID_OK, wxS("OK"));
    // The default button is the one Enter presses.
    ok->SetDefault();
    column->Add(ok, 0, wxEXPAND | wxBOTTOM, 6);
    column->Add(new wxButton(parent, wxID_CANCEL, wxS("Cancel")), 0, wxEXPAND | wxBOTTOM, 6);
    column->Add(new wxButton(parent, wxID_HELP, wxS("&Help")), 0, wxEXPAND);
    return column;
}

} // namespace

CListEntryDlg::CListEntryDlg(wxWindow* parent, bool journal)
    : wxDialog(parent, wxID_ANY, journal ? wxS("Edit Journal") : wxS("Edit Term")),
      m_journal(journal)
{
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 8));
    fields->AddGrowableCol(1);
    // A term list fills two of the three slots in m_fields; the last stays null, which is why the
    // loops in SetEntry and TransferDataFromWindow test each pointer.
    const int count = journal ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        fields->Add(new wxStaticText(this, wxID_ANY,
                                     Utf8ToWx(journal ? kJournalLabels[i] : kTermLabels[i])),
                    0, wxALIGN_CENTER_VERTICAL);
        auto* field = new CPaigeEdit(this, kFirstFieldId + i, wxDefaultPosition,
                                     wxSize(FromDIP(300), -1), wxBORDER_SUNKEN);
        // One text line plus a margin, so the sizer does not squeeze the box below a readable
        // height.
        field->SetMinSize(wxSize(FromDIP(300), GetCharHeight() + FromDIP(10)));
        m_fields[static_cast<size_t>(i)] = field;
        fields->Add(field, 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(fields, 1, wxEXPAND | wxALL, 10);
    sizer->Add(MakeButtonColumn(this), 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
    // Once shown: the toolkit gives a dialog's focus away as it shows it, and what is typed or
    // pasted at once belongs in the first field.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        m_fields[0]->SetFocus();
    });
    // Tab goes to the next field: a tab typed into a title or an abbreviation would be kept.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!CycleTabFocus(event, *this))
            event.Skip();
    });
}

void CListEntryDlg::SetEntry(const ListEntry& entry)
{
    m_entry = entry;
    const CStyledString* texts[] = {&entry.first, &entry.second, &entry.third};
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i])
            SetControlStyledText(*m_fields[i], *texts[i]);
}

bool CListEntryDlg::TransferDataFromWindow()
{
    // Read into a fresh entry so that a refused OK leaves m_entry as it was. For a term list the
    // third text stays at its default.
    ListEntry entry;
    CStyledString* texts[] = {&entry.first, &entry.second, &entry.third};
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_fields[i])
            continue;
        ReadControlStyledText(*m_fields[i], *texts[i]);
        // A 300-character text is cut to its first 255 without a message.
        if (texts[i]->GetLength() > kListEntryFieldLength)
            *texts[i] = texts[i]->Left(kListEntryFieldLength);
    }
    if (entry.first.IsEmpty()) {
        MessageBoxById(IDS_ENTRY_REQUIRED, MB_OK | MB_ICONEXCLAMATION, IDS_ENTRY_REQUIRED);
        m_fields[0]->SetFocus();
        return false;
    }
    m_entry = std::move(entry);
    return true;
}

bool RunListEntryDialog(wxWindow* parent, bool journal, ListEntry& entry)
{
    CListEntryDlg dialog(parent, journal);
    dialog.SetEntry(entry);
    // Cancel leaves the caller's entry untouched, since the dialog worked on its own copy.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    entry = dialog.GetEntry();
    return true;
}

CListFontDlg::CListFontDlg(wxWindow* parent, const std::string& face, int points)
    : wxDialog(parent, wxID_ANY, wxS("Font"))
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Default Font and Size"));
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 8));
    grid->AddGrowableCol(1);
    // The controls are children of the static box, as wxWidgets advises for what a
    // wxStaticBoxSizer holds.
    m_face = new wxComboBox(box->GetStaticBox(), kFaceId, wxEmptyString, wxDefaultPosition,
                            wxSize(FromDIP(200), -1), 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    FillComboWithScreenFonts(*m_face);
    // The box is editable, so a face that is not in the list still shows.
    m_face->SetValue(Utf8ToWx(face));
    m_size = new wxComboBox(box->GetStaticBox(), kSizeId, wxEmptyString, wxDefaultPosition,
                            wxSize(FromDIP(80), -1), 0, nullptr, wxCB_DROPDOWN);
    FillComboWithPointSizes(*m_size);
    m_size->SetValue(wxString::Format(wxS("%d"), points));
    grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxS("&Font:")), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(m_face, 1, wxEXPAND);
    grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxS("&Size:")), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(m_size, 0);
    box->Add(grid, 1, wxEXPAND | wxALL, 8);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(box, 1, wxEXPAND | wxALL, 10);
    sizer->Add(MakeButtonColumn(this), 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

std::string CListFontDlg::GetFace() const
{
    // Cuts before the conversion, so the limit counts wxString characters, not UTF-8 bytes: a
    // 40-character name keeps its first 31.
    return WxToUtf8(m_face->GetValue().Left(31));
}

int CListFontDlg::GetPoints() const
{
    long points = 0;
    // Trim() strips the right end and Trim(false) the left, so " 12 " gives 12. ToLong needs the
    // whole text to be a number: "12pt" and an empty box give 0, as do 1 and 73.
    if (!m_size->GetValue().Trim().Trim(false).ToLong(&points) || points < 2 || points > 72)
        return 0;
    return static_cast<int>(points);
}

bool CListFontDlg::TransferDataFromWindow()
{
    // 0 lies outside the accepted range, so it can stand for invalid input. The focus on the size
    // box shows where the problem is, and false keeps the dialog open.
    if (GetPoints() == 0) {
        wxBell();
        m_size->SetFocus();
        return false;
    }
    return true;
}

} // namespace qx
