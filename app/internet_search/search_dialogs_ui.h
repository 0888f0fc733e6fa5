// The small dialogs of the internet search windows: "Retrieve Records" (all or a range of the
// matching records) and "Status Message Log" (either session log of a search, following new
// text while it is open, and printing the log it shows).
#pragma once

#include <cstdint>
#include <string>

#include <wx/dialog.h>

#include "exchange/internet_search/search_log_file.h"

class wxButton;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

namespace qx {

class CKxEditCtrl;

// Whether from..to is a range of 1..total that Retrieve Records accepts.
bool IsValidRetrieveRange(int32_t total, long from, long to);

class RetrieveRecordsDialog : public wxDialog {
public:
    // `choice` 0 all, 1 range; from and to are shown in the range boxes.
    RetrieveRecordsDialog(wxWindow* parent, int32_t total, int32_t choice, int32_t from,
                          int32_t to);
    // After OK.
    int32_t GetChoice() const;
    int32_t GetFrom() const;
    int32_t GetTo() const;

    wxRadioButton* GetAllButton() const { return m_all; }
    wxRadioButton* GetRangeButton() const { return m_range; }
    wxTextCtrl* GetFromBox() const { return m_from; }
    wxTextCtrl* GetToBox() const { return m_to; }

    bool TransferDataFromWindow() override;

private:
    int32_t m_total;
    wxRadioButton* m_all = nullptr;
    wxRadioButton* m_range = nullptr;
    wxTextCtrl* m_from = nullptr;
    wxTextCtrl* m_to = nullptr;
};

// Modeless while a search may add text: the view points its live log at it.
class SearchLogDialog : public wxDialog, public SearchLogSink {
public:
    SearchLogDialog(wxWindow* parent, SearchLogFile& statusLog, SearchLogFile& recordLog);

    // 0 status messages, 1 record data.
    void ShowLog(int index);
    int GetShownLog() const { return m_shown; }
    wxString GetText() const;
    CKxEditCtrl* GetTextBox() const { return m_text; }
    wxButton* GetPrintButton() const { return m_print; }
    // "&Print": the shown log, text still pending included, through the print dialog.
    void PrintLog();

    void AddStatusText(std::string_view text) override;
    void AddRecordText(std::string_view text) override;

private:
    void Add(int index, std::string_view text);
    void FlushPending();

    SearchLogFile& m_statusLog;
    SearchLogFile& m_recordLog;
    wxChoice* m_show = nullptr;
    CKxEditCtrl* m_text = nullptr;
    wxButton* m_print = nullptr;
    int m_shown = -1;
    std::string m_pending;
    wxLongLong m_nextUpdate = 0;
};

} // namespace qx
