// DBRecordPreviewView: the preview pane under (or over) a record list. It shows the list's
// current record as the bibliography entry the database's preview output style makes of it,
// read-only, and follows the list: 350 ms after the current record changes (a timer restarted
// by every move, so holding an arrow key formats only the record the list stops on), when the
// database's records or preview settings change, and when the style it uses is edited.
//
// It formats only while it is shown. When the record it is asked for cannot be formatted (no
// preview settings, no style, a record that cannot be opened) it keeps its text only if that
// text is the same record's; otherwise it is emptied, so it never shows another record's entry.
#pragma once

#include <wx/timer.h>

#include "foundation/styled_text/paige_view_ui.h"
#include "foundation/tasks/notification.h"

namespace qx {

class DBDocument;
class CRecordListBox;

class DBRecordPreviewView : public CPaigeView, public NotificationListener {
public:
    static constexpr int kRefreshDelayMs = 350;

    DBRecordPreviewView(wxWindow* parent, DBDocument& doc, wxWindowID id = wxID_ANY);
    ~DBRecordPreviewView() override;

    // The list whose current record the pane shows (not owned; it outlives the pane).
    void SetFollowedList(CRecordListBox* list) { m_list = list; }
    // The document goes before the window: the pane stops following and formatting.
    void ReleaseDocument();

    // The idle check: a new current record restarts the timer. Answers whether it did.
    bool CheckCurrentRecord();
    // Formats the shown record now (the timer's work).
    void FormatPane();

    int32_t GetShownRecord() const { return m_shown; }
    // How many formatting passes wrote an entry (tests watch the coalescing).
    int GetFormatCount() const { return m_formatCount; }
    bool IsRefreshPending() const { return m_timer.IsRunning(); }

    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    int OnSourceNotify(uint32_t hint, CObject* object) override;

private:
    int32_t CurrentRecordOfList() const;
    void ClearPane();
    void ShowContextMenu(wxContextMenuEvent& event);

    DBDocument* m_doc; // null once released
    CRecordListBox* m_list = nullptr;
    int32_t m_shown = -1;     // the record the pane is to show
    int32_t m_formatted = -1; // the record whose entry the pane holds
    int m_formatCount = 0;
    wxTimer m_timer;
};

} // namespace qx
