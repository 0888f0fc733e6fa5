// Configure Edit Record, the Font dialog, and the display settings every record window shares.
#include <exception>

#include "database/database_opener.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/db_settings_values.h"
#include "database/record.h"
#include "editing/configure_edit_record_page_ui.h"
#include "editing/edit_record_options.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/format_run.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "resources/command_ids.h"
#include "styles/editor/font_page_ui.h"

namespace qx {

void RecordEditView::RegisterOptionCommands()
{
    using namespace RecordCommand;
    OnCommand(ID_CONFIGURE_EDIT_RECORD, [this] { ConfigureEditRecord(); });
    OnCommand(ID_FONT_DIALOG, [this] {
        FontSheetData data = ReadFontPageData();
        if (m_current && RunFontPage(this, data))
            ApplyFontPage(data);
    });
    OnUpdateCommand(ID_FONT_DIALOG, [this](CCmdUI& ui) { ui.Enable(m_current && !IsReadOnly()); });
}

void RecordEditView::ConfigureEditRecord()
{
    if (!UpdateData(true))
        return;
    DBDocument* document = GetDatabaseDocument();
    EditRecordOptions values = EditRecordOptions::FromSettings(
        document ? document->Renumber().GetRenumberSettings().increment
                 : settings::RecordIdIncrement.Get());
    if (RunConfigureEditRecord(this, values))
        ApplyEditRecordOptions(values);
}

void RecordEditView::ApplyEditRecordOptions(const EditRecordOptions& values)
{
    values.Store();
    DBDocument* document = GetDatabaseDocument();
    if (document && !IsReadOnly()) {
        RenumberSettings numbering = document->Renumber().GetRenumberSettings();
        if (numbering.increment != values.recordIdIncrement) {
            numbering.increment = values.recordIdIncrement;
            try {
                document->Renumber().SetRenumberSettings(numbering);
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

namespace qx {

FontSheetData RecordEditView::ReadFontPageData() const
{
    FontSheetData data;
    data.defaultFace = settings::EditRecordFontName.Get();
    data.defaultPointSize = static_cast<int>(settings::EditRecordFontSize.Get());
    if (m_current)
        ReadSelectionFont(*m_current, data);
    return data;
}

void RecordEditView::ApplyFontPage(const FontSheetData& data)
{
    CPaigeEdit* editor = m_current;
    if (!editor || IsReadOnly())
        return;
    ApplySelectionFont(*editor, data);

    if (data.defaultFace != settings::EditRecordFontName.Get() ||
        data.defaultPointSize != settings::EditRecordFontSize.Get()) {
        // A new default font for every record window: the edits go into the record first, and
        // the selection is put back once the rows are made again.
        if (!UpdateData(true))
            return;
        settings::EditRecordFontName.Set(data.defaultFace);
        settings::EditRecordFontSize.Set(data.defaultPointSize);
        const int field = CurrentField();
        const bool date = editor == m_dateEditor;
        int start = 0, end = 0;
        editor->GetSel(start, end);
        ApplyDisplaySettings();
        editor = date ? m_dateEditor : GetFieldEditor(field);
        if (!editor)
            return;
        m_current = editor;
        editor->SetSel(start, end, true);
    }
    LayoutFields();
    editor->Refresh();
}

} // namespace qx
