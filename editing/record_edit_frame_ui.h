// RecordEditFrame: the window of one record: the record toolbar (workform, record ID, mark,
// empty fields, the four steps) above a RecordEditView. Commands go to the view (and so to
// the record), to the frame, then to the record's database document, so database commands
// work from a record window too. The navigation and record keys (F3, F4, F9, F10, Ctrl+D, ...)
// are the frame's.
//
// InstallRecordEditWindows makes record windows of this kind for every database;
// OpenRecordEditWindow is the entry point of the database window's Edit command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "editing/record_toolbar_host.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

class DBDocument;
class DBRecord;
class RecordEditView;
class RecordSet;

class RecordEditFrame : public CMDIChildFrame, public RecordToolbarHost {
public:
    RecordEditFrame(wxAuiMDIParentFrame* parent, const std::string& title);

    RecordEditView* GetRecordView() const;
    wxToolBar* GetRecordToolBar() const { return m_toolbar; }
    wxChoice* GetWorkformChoice() const { return m_workforms; }
    wxTextCtrl* GetRecordIdEdit() const { return m_recordId; }

    void ShowRecord(const DBRecord& record) override;
    // The toolbar goes above the view the first time it is shown.
    void ShowRecordToolbar(bool show) override;
    std::optional<int16_t> GetChosenWorkform() const override;
    std::string GetRecordIdText() const override;
    void FocusRecordId() override;
    // Runs command `id` as a menu or key would; false when nothing handles it.
    bool RunCommand(unsigned id);

    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;
    // The record's window title (RecordWindowTitle): with its record ID once stored.
    void OnUpdateFrameTitle() override;

private:
    void CreateRecordToolBar();
    void FillWorkforms();
    void OnCharHook(wxKeyEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnWorkformChosen(wxCommandEvent& event);
    void OnRecordIdChanged(wxCommandEvent& event);

    wxToolBar* m_toolbar = nullptr;
    wxChoice* m_workforms = nullptr;
    wxTextCtrl* m_recordId = nullptr;
    bool m_showing = false;
};

// Record windows of every database are RecordEditFrames made by `frames`; their view is a
// RecordEditView (RecordWindowClasses::recordView = &RecordEditView::Create).
void InstallRecordEditWindows(WxFrameFactory& frames);

// Opens record `number` of `document` (-1: a new record) in its record window; with
// `records`, the window steps through that list in sort order `sortIndex`. Answers the
// record, or null after a message.
DBRecord* OpenRecordEditWindow(DBDocument& document, int32_t number,
                               const RecordSet* records = nullptr, int sortIndex = 0);

} // namespace qx
