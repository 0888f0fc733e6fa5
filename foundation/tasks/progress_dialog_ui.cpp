#include "foundation/tasks/progress_dialog_ui.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CProgressDialog::CProgressDialog(int32_t low, int32_t high, const std::string& title,
                                 wxWindow* parent, ProgressClock clock)
    : m_rule(low, high, clock), m_clock(std::move(clock))
{
    wxBeginBusyCursor();
    m_owner = parent ? wxGetTopLevelParent(parent) : wxTheApp->GetTopWindow();
    if (!Create(m_owner, kDialogId, Utf8ToWx(title), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU)) {
        wxEndBusyCursor();
        throw std::bad_alloc();
    }
    // Every other window waits: the yield below must hand no click or key to a window whose
    // document is half made or busy (a database window whose key file is being rebuilt).
    m_disabler = std::make_unique<wxWindowDisabler>(this);
    // The caption's text again inside: desktops that attach dialogs to their owner draw no
    // caption, and the window would not say what runs.
    auto* what = new wxStaticText(this, kTextId, Utf8ToWx(title));
    m_bar = new wxGauge(this, kBarId, ProgressRule::kBarRange, wxDefaultPosition, wxSize(280, 16));
    auto* stop = new wxButton(this, wxID_CANCEL, wxS("Stop"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_bar, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    row->Add(stop, 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(what, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(row, 0, wxEXPAND);
    SetSizerAndFit(column);
    CentreOnParent();
    m_bar->SetValue(0);
    SetEscapeId(wxID_CANCEL); // Escape stops; Enter has no OK button to press
    Bind(wxEVT_BUTTON, &CProgressDialog::OnStop, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CProgressDialog::OnClose, this);
}

CProgressDialog::CProgressDialog(int32_t low, int32_t high, unsigned titleId, wxWindow* parent,
                                 ProgressClock clock)
    : CProgressDialog(low, high, LoadMessageText(titleId), parent, std::move(clock))
{
}

CProgressDialog::~CProgressDialog()
{
    m_disabler.reset();
    wxEndBusyCursor();
}

bool CProgressDialog::UpdateProgress(int32_t position)
{
    const bool show = m_rule.Update(position);
    if (show) {
        CentreOnParent(); // the owner may have moved since the window was made
        Show();
    }
    // Events of every kind, so the window paints and Stop works; a quit requested meanwhile is
    // kept by wx until the main loop sees it again. Not at every step: each dispatch updates the
    // commands of every window, which costs far more than a quick step.
    const int64_t now = m_clock();
    if (show || !m_lastYield || now - *m_lastYield >= kYieldEveryMs) {
        m_lastYield = now;
        wxTheApp->Yield(true);
    }
    const int bar = m_rule.BarPosition(position);
    if (bar >= 0)
        m_bar->SetValue(bar);
    return !m_stopped;
}

void CProgressDialog::OnStop(wxCommandEvent&)
{
    m_stopped = true;
}

void CProgressDialog::OnClose(wxCloseEvent& event)
{
    m_stopped = true;
    if (event.CanVeto())
        event.Veto();
}

ProgressFactory CProgressDialog::Factory()
{
    return [](int32_t low, int32_t high, unsigned titleId) {
        return std::unique_ptr<ProgressReporter>(new CProgressDialog(low, high, titleId));
    };
}

} // namespace qx
