/*
 * Holds two dialogs of an internet search: one asks which of the matching records to retrieve, the
 * other shows the search logs. The retrieve dialog checks the numbers when OK is pressed, so its
 * getters are meant to be read after that. The log dialog reads the chosen log file whole and then
 * appends text that arrives while it is open, collected in m_pending so that a fast stream does
 * not redraw the editor for each piece.
 */
#include "app/internet_search/search_dialogs_ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include "exchange/internet_search/internet_options.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_host_commands_ui.h"
#include "foundation/editor/edit_options.h"
#include "foundation/editor/editor_file_text.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

constexpr long kLogBatchMs = 250;

// Log bytes as the box shows them (UTF-8 when they are, else the 8-bit code page), with
// one-character line breaks.
std::string LogText(std::string_view bytes)
{
    return ToLfLineBreaks(IsValidUtf8(bytes) ? std::string(bytes) : StoredToUtf8(bytes));
}

// Spaces at both ends are ignored, and text that is not wholly a number gives 0, which the range
// checks reject: " 12 " gives 12 and "12a" gives 0.
long NumberOf(const wxTextCtrl* box)
{
    long value = 0;
    return box->GetValue().Trim().Trim(false).ToLong(&value) ? value : 0;
}

} // namespace

// Both ends are included. With a total of 50, 1 to 50 and 7 to 7 are valid, while 0 to 5, 10 to 9
// and 40 to 51 are not.
bool IsValidRetrieveRange(int32_t total, long from, long to)
{
    return from >= 1 && from <= total && to >= from && to <= total;
}

RetrieveRecordsDialog::RetrieveRecordsDialog(wxWindow* parent, int32_t total, int32_t choice,
                                             int32_t from, int32_t to)
    : wxDialog(parent, wxID_ANY, wxS("Retrieve Records")), m_total(total)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format(wxS("%ld matching record(s) were found."),
                                               static_cast<long>(total))),
             0, wxALL, FromDIP(10));
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Records to Retrieve"));
    // wxRB_GROUP opens a group that the Range button joins, so choosing one clears the other.
    m_all = new wxRadioButton(box->GetStaticBox(), wxID_ANY, wxS("&All"), wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_range = new wxRadioButton(box->GetStaticBox(), wxID_ANY, wxS("&Range"));
    m_from = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString::Format(wxS("%d"), from));
    m_to = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString::Format(wxS("%d"), to));
    box->Add(m_all, 0, wxALL, FromDIP(4));
    auto* rangeRow = new wxBoxSizer(wxHORIZONTAL);
    rangeRow->Add(m_range, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    rangeRow->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxS("&from:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    rangeRow->Add(m_from, 0, wxRIGHT, FromDIP(8));
    rangeRow->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxS("&to:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    rangeRow->Add(m_to);
    box->Add(rangeRow, 0, wxALL, FromDIP(4));
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    (choice == 1 ? m_range : m_all)->SetValue(true);
    // A range box getting the focus chooses Range.
    for (wxTextCtrl* rangeBox : {m_from, m_to})
        rangeBox->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            m_range->SetValue(true);
            // The text box needs the event for its own focus handling.
            event.Skip();
        });
    CentreOnParent();
}

// wxDialog calls this on OK, and a false return keeps the dialog open. With All chosen the boxes
// are not looked at. `from` is checked on its own first, so the second message can use it as the
// lower bound: with a total of 50, 10 to 5 asks for a number between 10 and 50.
bool RetrieveRecordsDialog::TransferDataFromWindow()
{
    if (m_range->GetValue()) {
        const long from = NumberOf(m_from);
        const long to = NumberOf(m_to);
        if (from < 1 || from > m_total) {
            tell(WxToUtf8(wxString::Format(wxS("Please enter an integer between 1 and %ld."),
                                           static_cast<long>(m_total))),
                 MB_ICONEXCLAMATION);
            m_from->SetFocus();
            return false;
        }
        if (!IsValidRetrieveRange(m_total, from, to)) {
            tell(WxToUtf8(wxString::Format(wxS("Please enter an integer between %ld and %ld."),
                                           from, static_cast<long>(m_total))),
                 MB_ICONEXCLAMATION);
            m_to->SetFocus();
            return false;
        }
    }
    return true;
}

// 1 stands for Range and 0 for All, the same coding as the constructor's `choice`.
int32_t RetrieveRecordsDialog::GetChoice() const
{
    return m_range->GetValue() ? 1 : 0;
}

int32_t RetrieveRecordsDialog::GetFrom() const
{
    // For a range accepted by OK the value lies between 1 and m_total, so the cast loses nothing.
    return static_cast<int32_t>(NumberOf(m_from));
}

int32_t RetrieveRecordsDialog::GetTo() const
{
    return static_cast<int32_t>(NumberOf(m_to));
}

SearchLogDialog::SearchLogDialog(wxWindow* parent, SearchLogFile& statusLog,
                                 SearchLogFile& recordLog)
    : wxDialog(parent, wxID_ANY, wxS("Status Message Log"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_statusLog(statusLog), m_recordLog(recordLog)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* showRow = new wxBoxSizer(wxHORIZONTAL);
    showRow->Add(new wxStaticText(this, wxID_ANY, wxS("&Show:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_show = new wxChoice(this, wxID_ANY);
    m_show->Append(wxS("Status Messages"));
    m_show->Append(wxS("Record Data"));
    showRow->Add(m_show);
    top->Add(showRow, 0, wxALL, FromDIP(10));
    m_text = new CKxEditCtrl(this);
    m_text->SetMinSize(FromDIP(wxSize(520, 320)));
    m_text->Initialize(false);
    m_text->SetTextFont("Courier New", FontHeightOfPoints(9, GetDPI().y > 0 ? GetDPI().y : 96));
    m_text->SetReadOnly(true);
    top->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    // Printed a point smaller than shown, as the log has always printed.
    m_text->SetPrintMagnification(-1);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_print = new wxButton(this, wxID_ANY, wxS("&Print"));
    buttons->Add(m_print);
    buttons->AddStretchSpacer();
    auto* close = new wxButton(this, wxID_OK, wxS("Close"));
    buttons->Add(close);
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    // There is no Cancel button, and with the default escape id Escape would then act as the
    // affirmative button, Close, and store the choice.
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);
    // A stored value other than 1 shows the status messages.
    const int shown = LogFileViewSetting().Get() == 1 ? 1 : 0;
    m_show->SetSelection(shown);
    ShowLog(shown);
    m_show->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowLog(m_show->GetSelection()); });
    // Asked again as the window updates, so Print comes on when the first text arrives in an empty
    // log.
    m_print->Bind(wxEVT_UPDATE_UI,
                  [this](wxUpdateUIEvent& event) { event.Enable(m_text->GetLength() > 0); });
    m_print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintLog(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Close keeps the choice; Escape leaves the setting as it was.
        LogFileViewSetting().Set(m_show->GetSelection() == 1 ? 1 : 0);
        // Lets the dialog's own handler see the click and close it.
        event.Skip();
    });
    CentreOnParent();
}

void SearchLogDialog::ShowLog(int index)
{
    if (index == m_shown)
        return;
    m_shown = index;
    m_show->SetSelection(index);
    wxBusyCursor wait;
    SearchLogFile& log = index == 0 ? m_statusLog : m_recordLog;
    std::string bytes;
    // A log that is not open shows as empty text. The buffer is sized to the whole file and then
    // cut to the bytes Read returned.
    if (log.IsOpen()) {
        CFile& file = log.GetFile();
        file.SeekToBegin();
        bytes.resize(static_cast<std::size_t>(file.GetLength()));
        if (!bytes.empty())
            bytes.resize(file.Read(bytes.data(), static_cast<unsigned>(bytes.size())));
    }
    m_text->SetText(LogText(bytes));
}

void SearchLogDialog::PrintLog()
{
    // Puts text still being collected into the editor, so that the printout has it.
    if (!m_pending.empty())
        FlushPending();
    if (m_text->GetLength() > 0)
        PrintEditorText(*this, *m_text, true);
}

wxString SearchLogDialog::GetText() const
{
    return Utf8ToWx(m_text->GetText());
}

// The indexes 0 and 1 here and below follow the order of the entries in m_show.
void SearchLogDialog::AddStatusText(std::string_view text)
{
    Add(0, text);
}

void SearchLogDialog::AddRecordText(std::string_view text)
{
    Add(1, text);
}

// Text of the shown log is collected and inserted at most once per 250 ms.
void SearchLogDialog::Add(int index, std::string_view text)
{
    if (index != m_shown)
        return; // the log file has it; it shows when that log is chosen
    m_pending.append(text);
    // After a flush at 0 ms, a piece at 100 ms waits and goes in together with one at 260 ms.
    if (wxGetLocalTimeMillis() >= m_nextUpdate)
        FlushPending();
}

void SearchLogDialog::FlushPending()
{
    m_text->InsertTextAt(LogText(m_pending), m_text->GetLength());
    // Moves to the end so that the newest text stays in view.
    m_text->GotoPos(m_text->GetLength());
    m_pending.clear();
    // Counted from the end of the insertion, so a slow one does not use up the pause.
    m_nextUpdate = wxGetLocalTimeMillis() + kLogBatchMs;
}

} // namespace qx
