// A record edit window over a scratch database: the shipped workforms in the workform list, a
// main window whose record windows are RecordEditFrames, and short ways to reach the window
// of a record.
#pragma once

#include <wx/app.h>
#include <wx/aui/tabmdi.h>

#include "database/db_record_template.h"
#include "database/fields/built_in_workforms.h"
#include "database/fields/workform_list.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "tests/database/db_document_fixture.h"

namespace qx::test {

// Turns each built-in workform into a definition in the global list. The set holds the field
// numbers only; the labels are passed separately.
inline void AddShippedWorkforms()
{
    for (const BuiltInWorkform& workform : BuiltInWorkforms()) {
        FieldSet fields;
        for (const auto& field : workform.fields)
            fields.Set(field.first);
        TheWorkformList().Add(std::make_unique<WorkformDefinition>(
            workform.name, workform.id, fields, BuiltInWorkformLabels(workform), ""));
    }
}

struct RecordWindowFixture : DocumentFixture {
    RecordWindowFixture()
    {
        AddShippedWorkforms();
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("Quillex 5"), wxDefaultPosition,
                                         wxSize(1000, 760));
        parent->Show();
        wxFrames = std::make_unique<WxFrameFactory>(parent);
        SetFrameFactory(wxFrames.get());
        InstallRecordEditWindows(*wxFrames);
        RecordWindowsSlot().Install({&RecordEditView::Create, nullptr});
    }
    ~RecordWindowFixture() override
    {
        // A test may end with the database closed or busy, or with no document at all; its records
        // are then left alone.
        if (doc && db().IsOpen() && !db().IsBusy())
            for (DBRecord* record : records().GetOpenRecords()) {
                // Clearing the flag first keeps the close from asking whether to save edits a test
                // left behind.
                record->SetModifiedFlag(false);
                record->OnCloseDocument();
            }
        Pump();
        // The window classes and the factory are taken out before the main frame is destroyed, so
        // that no new window can be made in it.
        RecordWindowsSlot().Install(RecordWindowClasses{});
        SetFrameFactory(nullptr);
        parent->Destroy();
        Pump();
    }
    static void Pump()
    {
        for (int i = 0; i < 3; ++i)
            wxTheApp->Yield(true);
    }

    // A stored record of `workform` with the fields given.
    int32_t AddFilled(int16_t workform, const std::string& id,
                      std::initializer_list<std::pair<int, const char*>> fields)
    {
        DBRecord record;
        record.SetWorkform(workform);
        record.SetRecordIdText(id);
        for (auto [n, text] : fields)
            record.SetField(n, CStyledString(text));
        // The number is chosen before adding and returned, so tests can open the record or read it
        // back by it.
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        db().FlushHeader();
        return number;
    }

    RecordEditFrame* Open(int32_t number, const RecordSet* list = nullptr)
    {
        DBRecord* record = OpenRecordEditWindow(*doc, number, list, 0);
        EXPECT_TRUE(record);
        Pump();
        // Null when the record could not be opened or has no view in a RecordEditFrame, so tests
        // assert the result first.
        return record ? FrameOf(*record) : nullptr;
    }
    static RecordEditFrame* FrameOf(DBRecord& record)
    {
        return record.GetViews().empty()
                   ? nullptr
                   : dynamic_cast<RecordEditFrame*>(record.GetViews().front()->GetParentFrame());
    }
    // The caret moves into `editor`: it becomes the view's current editor.
    static void Focus(CPaigeEdit* editor)
    {
        // The event is sent directly, so this works even when the desktop has not given the window
        // the real keyboard focus.
        wxCommandEvent focus(wxEVT_PAIGE_FOCUS, editor->GetId());
        focus.SetEventObject(editor);
        editor->ProcessWindowEvent(focus);
    }
    // Does not check for null: the frame must be one that Open returned successfully.
    static RecordEditView& View(RecordEditFrame* frame) { return *frame->GetRecordView(); }
    static DBRecord& Record(RecordEditFrame* frame) { return *View(frame).GetRecord(); }
    // Reads a fresh copy from the database, so edits not yet saved in an open window do not show
    // in it.
    std::unique_ptr<DBRecord> Stored(int32_t number)
    {
        auto record = std::make_unique<DBRecord>();
        db().ReadRecord(*record, number);
        return record;
    }

    // Deleted by wx after Destroy, hence the plain pointer; the factory built on it is uninstalled
    // first.
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> wxFrames;
};

} // namespace qx::test
