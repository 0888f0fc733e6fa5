/*
 * Builds the remote-search options page out of radio groups and text boxes, checks what was typed
 * and copies it back into an OptionsValues. The constructor fills the controls and keeps no
 * reference to the values, so edits live only in the controls until Read runs. SavePage checks
 * without storing and Read stores without refusing, so SavePage has to accept the page first. Both
 * go through ParseCount and ServerText, so the text checked is the text stored.
 */
#include "app/options/internet_options_page_ui.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <span>
#include <string>

#include "exchange/pubmed/pubmed_download.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// The bounds named here have to match ParseCount, whose upper one is kMaxPromptForRangeCount.
constexpr char kCountRangeMessage[] = "Please enter an integer between 0 and 2147483647.";
constexpr char kServerMessage[] =
    "The PubMed server address must begin with https:// (or http:// for this computer).";
constexpr char kEmailMessage[] = "Please enter one e-mail address, or leave the box empty.";

// The count typed, or -1 when it is not a whole number within range.
int64_t ParseCount(const wxString& typed)
{
    wxString text = typed;
    text.Trim(true).Trim(false);
    long long value = 0;
    // Ten characters hold the largest count, 2147483647, and cannot overflow a long long.
    // 2147483648 also has ten, so it parses and the upper bound turns it away; eleven characters
    // are refused unparsed, even 00000000005.
    if (text.empty() || text.length() > 10 || !text.ToLongLong(&value) || value < 0 ||
        value > kMaxPromptForRangeCount)
        return -1;
    return value;
}

// A group of radio buttons in a framed box; `value` picks the checked one.
wxStaticBoxSizer* AddGroup(wxWindow* page, const char* title, std::span<const int> ids,
                           std::span<const char* const> labels, int value)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, Utf8ToWx(title));
    for (size_t i = 0; i < ids.size(); ++i) {
        // wxRB_GROUP on the first button starts a new set, so a choice here leaves the page's
        // other groups alone. `labels` is read by the index of `ids` and needs at least as many
        // entries.
        auto* button = new wxRadioButton(group->GetStaticBox(), ids[i], Utf8ToWx(labels[i]),
                                         wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        button->SetValue(static_cast<int>(i) == value);
        group->Add(button, 0, wxALL, 3);
    }
    return group;
}

// The position in `ids` is the stored value: with kDiscardIds, button 2167 checked gives 2. Each
// id must belong to a radio button of this page, since GetButton's result is dereferenced straight
// away; with none checked the result is 0.
int CheckedIndex(const CInetOptionsPage& page, std::span<const int> ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (page.GetButton(ids[i])->GetValue())
            return static_cast<int>(i);
    return 0;
}

} // namespace

CInetOptionsPage::CInetOptionsPage(wxWindow* parent, const OptionsValues& values)
    : CSettingsPage(parent, kDialogId)
{
    static constexpr const char* kDiscard[] = {"&Retain previous search results",
                                               "&Prompt to clear previous search results",
                                               "&Clear previous search results"};
    static constexpr const char* kSave[] = {"Pro&mpt to save search results",
                                            "D&iscard search results"};
    static constexpr const char* kPrompt[] = {"&Always prompt before downloading records",
                                              "Promp&t if the number of records is more than:",
                                              "&Do not prompt before downloading records"};
    static constexpr const char* kFields[] = {"&Only those fields common to all marked hosts",
                                              "A&ll fields supported by all marked hosts"};
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(AddGroup(this, "When performing a new search", kDiscardIds, kDiscard,
                      values.discardResults),
             0, wxEXPAND | wxALL, 8);
    top->Add(AddGroup(this, "When closing the search window", kSaveIds, kSave, values.saveResults),
             0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    wxStaticBoxSizer* prompt = AddGroup(this, "PubMed - Prompt before downloading", kPromptIds,
                                        kPrompt, values.promptForRange);
    m_count =
        new wxTextCtrl(prompt->GetStaticBox(), kCountId,
                       wxString::Format(wxS("%lld"), (long long)values.promptForRangeCount),
                       wxDefaultPosition, wxSize(100, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    // The box stands after the button it belongs to.
    auto* indent = new wxBoxSizer(wxHORIZONTAL);
    indent->AddSpacer(24);
    indent->Add(m_count);
    // Position 2 falls after the first two buttons, which puts the box under the "more than"
    // choice and above the third.
    prompt->Insert(2, indent, 0, wxLEFT | wxBOTTOM, 3);
    // Typing a count also chooses the button that uses it: with "Always prompt" checked, typing
    // 500 checks button 2199, and Read then stores 1 and 500. The handler is bound after the box
    // has its first text, so filling it cannot change the stored choice.
    m_count->Bind(wxEVT_TEXT,
                  [this](wxCommandEvent&) { GetButton(kPromptIds[1])->SetValue(true); });
    top->Add(prompt, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(AddGroup(this, "Z39.50 - Fields included in search view", kFieldsIds, kFields,
                      values.includedFields),
             0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    top->Add(AddServerGroup(values), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
}

// SavePage and Read use the three boxes made here without a null test, so the constructor has to
// call this.
wxSizer* CInetOptionsPage::AddServerGroup(const OptionsValues& values)
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxS("PubMed - Server"));
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    grid->AddGrowableCol(1);
    const auto addRow = [&](const char* label, int id, const std::string& text) {
        grid->Add(new wxStaticText(box, wxID_ANY, Utf8ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(box, id, StoredToWx(text));
        grid->Add(edit, 1, wxEXPAND);
        return edit;
    };
    m_server = addRow("&Server address:", kServerId, values.pubmedServer);
    m_tool = addRow("Tool &name:", kToolId, values.pubmedTool);
    m_email = addRow("&E-mail address:", kEmailId, values.pubmedEmail);
    group->Add(grid, 0, wxEXPAND | wxALL, 3);
    auto* note = new wxStaticText(
        box, wxID_ANY,
        wxS("Searches go to the NCBI E-utilities at this address; every ") "request gives the tool "
                                                                           "name and, when you "
                                                                           "enter one, your "
                                                                           "e-mail address, as "
                                                                           "NCBI asks.");
    // Wrapped before the constructor fits the page, or the note's single long line would set the
    // page's width.
    note->Wrap(FromDIP(420));
    group->Add(note, 0, wxALL, 3);
    return group;
}

// An empty box stands for the default address, so SavePage checks that address and Read stores it
// instead of an empty text.
std::string CInetOptionsPage::ServerText() const
{
    const std::string typed = WxToStored(m_server->GetValue().Strip(wxString::both));
    return typed.empty() ? kPubMedDefaultServer : typed;
}

wxRadioButton* CInetOptionsPage::GetButton(int id) const
{
    return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

bool CInetOptionsPage::SavePage()
{
    const auto refuse = [](const char* message, wxTextCtrl* edit) {
        tell(message, MB_ICONEXCLAMATION);
        edit->SetFocus();
        edit->SelectAll();
        return false;
    };
    // The count is checked whichever prompt button is chosen. The first bad box ends the check, so
    // one message is shown at a time; the tool name may be any text.
    if (ParseCount(m_count->GetValue()) < 0)
        return refuse(kCountRangeMessage, m_count);
    if (!IsAllowedPubMedServer(ServerText()))
        return refuse(kServerMessage, m_server);
    if (!IsPlausibleEmail(WxToStored(m_email->GetValue().Strip(wxString::both))))
        return refuse(kEmailMessage, m_email);
    return true;
}

void CInetOptionsPage::Read(OptionsValues& values) const
{
    values.discardResults = CheckedIndex(*this, kDiscardIds);
    values.saveResults = CheckedIndex(*this, kSaveIds);
    values.promptForRange = CheckedIndex(*this, kPromptIds);
    values.includedFields = CheckedIndex(*this, kFieldsIds);
    // A count that does not parse leaves the earlier one in `values`.
    if (const int64_t count = ParseCount(m_count->GetValue()); count >= 0)
        values.promptForRangeCount = count;
    values.pubmedServer = ServerText();
    values.pubmedTool = WxToStored(m_tool->GetValue().Strip(wxString::both));
    values.pubmedEmail = WxToStored(m_email->GetValue().Strip(wxString::both));
}

} // namespace qx
