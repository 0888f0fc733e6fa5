// CProgressDialog: the progress window of long operations: a line saying what runs (the
// caption's text), a bar and a Stop button.
//
// Made hidden; shown by the rule of ProgressRule (after 500 ms, when under a fifth is done).
// While it exists every other top-level window (the owner, the parent or else the program's
// main window, among them) is disabled and the wait cursor shows. UpdateProgress dispatches
// pending events (at the first update, when the window shows, then at most every
// kYieldEveryMs), so the window repaints and Stop works without a second thread; other commands
// may run during the call. Stop, Escape and the close box set the stopped state (sticky) and
// leave the window up; Enter does nothing. The destructor re-enables only the windows this
// dialog disabled.
#pragma once

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/tasks/progress.h"
#include "resources/strings_database.h"

namespace qx {

class CProgressDialog : public wxDialog, public ProgressReporter {
public:
    static constexpr int kDialogId = 3119;
    static constexpr int kBarId = 2209;
    static constexpr int kTextId = 2210; // the line saying what runs
    static constexpr int64_t kYieldEveryMs = 20;

    // `title` is the caption, as the user reads it (UTF-8).
    CProgressDialog(int32_t low, int32_t high, const std::string& title, wxWindow* parent = nullptr,
                    ProgressClock clock = SteadyMilliseconds);
    // The caption is the string table's entry `titleId` (such as IDS_MARKING_DUPLICATES,
    // "Marking Duplicate Records...").
    CProgressDialog(int32_t low, int32_t high, unsigned titleId, wxWindow* parent = nullptr,
                    ProgressClock clock = SteadyMilliseconds);
    ~CProgressDialog() override;

    bool UpdateProgress(int32_t position) override;
    bool IsStopped() const { return m_stopped; }
    int GetBarPosition() const { return m_bar->GetValue(); }

    // The program's progress factory (foundation_services.h): a dialog captioned by the title id,
    // owned by the main window.
    static ProgressFactory Factory();

private:
    void OnStop(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxGauge* m_bar;
    wxWindow* m_owner = nullptr;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    bool m_stopped = false;
    ProgressRule m_rule;
    ProgressClock m_clock;
    std::optional<int64_t> m_lastYield; // none before the first update
};

} // namespace qx
