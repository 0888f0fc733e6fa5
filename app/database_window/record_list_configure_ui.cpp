// Configure Record List and Configure Preview Pane of DBRecordListView: the sheet and what its
// pages do when applied.
#include <wx/bookctrl.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/record_list_view_ui.h"
#include "database/database_opener.h"
#include "database/db_document.h"
#include "database/lists/record_list_layout.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/record_list_page_ui.h"
#include "foundation/settings_table.h"
#include "platform/docview/frame.h"
#include "resources/strings_database_window.h"
#include "styles/db_stored_settings.h"
#include "styles/record_preview_page_ui.h"

namespace qx {

void DBRecordListView::ConfigureList(int firstPage)
{
    CDatabaseSettingsSheet sheet(this, IDS_CONFIGURE_RECORD_LIST);
    auto* columns = sheet.AddSettingsPage<DBRecordListLayoutDlg>(
        [this](DBRecordListLayoutDlg& page) { ApplyLayoutPage(page); });
    auto* preview = sheet.AddSettingsPage<CRecordPreviewPage>(
        [this](CRecordPreviewPage& page) { ApplyPreviewPage(page); });
    columns->ReadLayout(GetRecordListLayout(m_doc));
    BibliographyLayout settings;
    GetPreviewSettings(m_doc, settings);
    preview->ReadLayout(settings);
    preview->SetShowPane(m_preview != nullptr);
    preview->SetPosition(settings::PreviewPanePosition.Get());
    sheet.FinishSheet(true);
    sheet.SelectPage(static_cast<size_t>(firstPage));
    if (sheet.ShowModal() == wxID_OK)
        sheet.ApplyPages();
}

void DBRecordListView::ApplyLayoutPage(DBRecordListLayoutDlg& page)
{
    // The widths the user gave the columns shown now, then the page's columns over them: a
    // column the page hides or shows keeps its own width.
    RecordListLayout layout = GetRecordListLayout(m_doc);
    m_list.ReadColumnWidths(layout);
    page.WriteLayout(layout);
    m_list.ApplyLayout(layout);
    SetRecordListLayout(m_doc, layout);
    m_doc.BroadcastUpdate(this, kHintRecordListLayoutChanged, GetParentFrame());
    // Every record list of every database takes the font.
    for (DBDocument* doc : GetLiveDatabaseDocuments())
        doc->UpdateAllViews(nullptr, kHintRecordListFontChanged, nullptr);
}

void DBRecordListView::ApplyPreviewPage(CRecordPreviewPage& page)
{
    BibliographyLayout settings;
    GetPreviewSettings(m_doc, settings);
    page.WriteLayout(settings);
    SetPreviewSettings(m_doc, settings);
    CFrame* frame = GetParentFrame();
    if (page.GetShowPane() != (m_preview != nullptr)) {
        settings::ShowPreviewPane.Set(page.GetShowPane() ? 1 : 0);
        m_doc.BroadcastUpdate(nullptr, kHintPreviewPaneShown, frame);
    }
    if (page.GetPosition() != settings::PreviewPanePosition.Get()) {
        settings::PreviewPanePosition.Set(page.GetPosition());
        m_doc.BroadcastUpdate(nullptr, kHintPreviewPaneMoved, frame);
    }
    m_doc.BroadcastUpdate(nullptr, kHintPreviewSettingsChanged, frame);
}

} // namespace qx
