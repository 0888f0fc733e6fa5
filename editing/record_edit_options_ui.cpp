// Configure Edit Record and the display settings every record window shares.
#include <exception>

#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/record.h"
#include "editing/configure_edit_record_page_ui.h"
#include "editing/edit_record_options.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/paige_edit_ui.h"

namespace qx {

void RecordEditView::ConfigureEditRecord()
{
    if (!UpdateData(true))
        return;
    DBDocument* document = GetDatabaseDocument();
    EditRecordOptions values = EditRecordOptions::FromSettings(
        document ? document->GetRenumberSettings().increment : settings::RecordIdIncrement.Get());
    if (RunConfigureEditRecord(this, values))
        ApplyEditRecordOptions(values);
}

void RecordEditView::ApplyEditRecordOptions(const EditRecordOptions& values)
{
    values.Store();
    DBDocument* document = GetDatabaseDocument();
    if (document && !IsReadOnly()) {
        RenumberSettings numbering = document->GetRenumberSettings();
        if (numbering.increment != values.recordIdIncrement) {
            numbering.increment = values.recordIdIncrement;
            try {
                document->SetRenumberSettings(numbering);
            } catch (const std::exception& e) {
                ReportException(e);
            }
        }
    }
    ApplyDisplaySettings();
    if (CPaigeEdit* editor = GetCurrentEditor())
        editor->SetFocus();
}

void RecordEditView::ApplyDisplaySettings()
{
    for (DBDocument* document : GetLiveDatabaseDocuments())
        for (DBRecord* record : document->GetRecordTemplate().GetOpenRecords())
            for (CView* view : std::vector<CView*>(record->GetViews()))
                if (auto* edit = dynamic_cast<RecordEditView*>(view))
                    edit->RefreshDisplaySettings();
}

void RecordEditView::RefreshDisplaySettings()
{
    if (!GetRecord())
        return;
    // Edits go into the record before the rows are made again from it; a window whose edits
    // cannot be taken (a field past the limit) keeps its rows and only relabels them.
    if (UpdateData(true))
        UpdateData(false);
    else
        LayoutFields();
}

} // namespace qx
