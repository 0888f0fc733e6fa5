// Records in Czech, Polish, Vietnamese, Russian, Greek, Chinese and Japanese, shown as a user sees
// them: the record list in the librarian's order, the preview pane, the record window (where a
// character no code page holds is told before saving) and the print preview of the list.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_preview_view_ui.h"
#include "database/db_index_set.h"
#include "database/db_record_template.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "output/bibliography/record_list_preview_ui.h"
#include "resources/command_ids.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/database_window_fixture.h"
#include "tests/database/db_database_test_access.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

struct Entry {
    const char* author;
    const char* title;
    const char* journal;
};

// In the order the list shows them, sorted by author: Latin letters with their base letter,
// then Greek and Cyrillic in their alphabets, then names in Chinese characters by the Chinese
// code page (pinyin: Wang before Xia).
const Entry kEntries[] = {
    {"Čapek, Karel", "Válka s mloky", "Lidové noviny"},
    {"Łukasiewicz, Jan", "O zasadzie sprzeczności u Arystotelesa", "Przegląd Filozoficzny"},
    {"Nguyễn, Văn Thiệu", "Lịch sử Việt Nam", "Tạp chí Nghiên cứu"},
    {"Żeromski, Stefan", "Przedwiośnie", "Tygodnik"},
    {"Παπαδόπουλος, Γιώργος", "Ελληνική ιστορία", "Επιστήμη"},
    {"Достоевский, Фёдор", "Преступление и наказание", "Русский вестник"},
    {"王小明", "中国古代史研究", "历史研究"},
    {"夏目漱石", "吾輩は猫である", "ホトトギス"},
};

std::string Shipped(const char* name)
{
    return (std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (std::string(name) + ".qos")).string();
}

class MultilingualUi : public test::DatabaseWindowFixture {
protected:
    MultilingualUi() : DatabaseWindowFixture(0, wxSize(1180, 720))
    {
        InstallRecordEditWindows(*factory);
        RecordWindowsSlot().Install({&RecordEditView::Create, nullptr});
        settings::ShowPreviewPane.Set(0);
        if (!doc)
            return;
        DBDatabase& db = doc->GetDatabase();
        // Stored in reverse, so the list's order is the sort's and not the order of entry.
        for (std::size_t i = std::size(kEntries); i-- > 0;) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, Utf8ToStyled(kEntries[i].author));
            record.SetField(4, Utf8ToStyled(kEntries[i].title));
            record.SetField(10, Utf8ToStyled(kEntries[i].journal));
            record.SetField(20, CStyledString("1925"));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        db.FlushHeader();
        doc->UpdateAllViews(nullptr, kHintRecordsChanged, nullptr);
        BibliographyLayout preview;
        preview.outputStylePath = Shipped("APA-7");
        SetPreviewSettings(*doc, preview);
        test::Pump(5);
    }
    ~MultilingualUi() override
    {
        RecordWindowsSlot().Install(RecordWindowClasses{});
        settings::ShowPreviewPane.Set(0);
    }

    std::string AuthorOf(int32_t number)
    {
        DBRecord record;
        doc->GetDatabase().ReadRecord(record, number);
        return StyledToUtf8(record.GetField(1));
    }
};

TEST_F(MultilingualUi, ListPreviewRecordWindowAndPrintPreviewShowEveryScript)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    ASSERT_TRUE(Run(ID_SORT_FIRST + 1)); // Author / Title / Date
    test::Pump(5);
    ASSERT_EQ(list.GetRowCount(), static_cast<int32_t>(std::size(kEntries)));
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
        list.MoveToRow(row);
        EXPECT_EQ(AuthorOf(list.GetListBox().GetCurrentRecord()), kEntries[row].author) << row;
    }

    // The preview pane formats the Vietnamese record.
    list.MoveToRow(2);
    ASSERT_TRUE(Run(ID_PREVIEW_PANE)); // Ctrl+T
    DBRecordPreviewView* pane = list.GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    pane->CheckCurrentRecord();
    for (int i = 0; i < 100 && pane->IsRefreshPending(); ++i) {
        wxMilliSleep(20);
        wxTheApp->Yield(true);
    }
    const std::string shown = StyledToUtf8(pane->ReadStyled());
    EXPECT_NE(shown.find("Nguyễn"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Lịch sử Việt Nam"), std::string::npos) << shown;
    test::TakeScreenshot("multilingual_record_list");

    // The record window shows the Chinese record's fields as they were stored.
    list.MoveToRow(6);
    const int32_t chinese = list.GetListBox().GetCurrentRecord();
    DBRecord* record = OpenRecordEditWindow(*doc, chinese);
    ASSERT_TRUE(record);
    test::Pump(5);
    auto* recordFrame =
        dynamic_cast<RecordEditFrame*>(record->GetViews().front()->GetParentFrame());
    ASSERT_TRUE(recordFrame);
    ASSERT_TRUE(recordFrame->GetRecordView());
    RecordEditView& view = *recordFrame->GetRecordView();
    CPaigeEdit* authors = view.GetFieldEditor(1);
    CPaigeEdit* title = view.GetFieldEditor(4);
    ASSERT_TRUE(authors && title);
    EXPECT_EQ(WxToUtf8(authors->GetValue()), "王小明");
    EXPECT_EQ(WxToUtf8(title->GetValue()), "中国古代史研究");

    // Typed: Vietnamese, Polish and an emoji no code page holds; the save says so first.
    title->SetInsertionPointEnd();
    title->WriteText(Utf8ToWx(" – Nguyễn, Łódź 😀"));
    test::TakeScreenshot("multilingual_record_window");
    prompt.Answer({IDCANCEL});
    ASSERT_TRUE(recordFrame->RunCommand(ID_RECORD_SAVE)); // F10
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("1 character could not be stored"), std::string::npos);
    DBRecord saved;
    doc->GetDatabase().ReadRecord(saved, chinese);
    EXPECT_EQ(StyledToUtf8(saved.GetField(4)), "中国古代史研究");
    prompt.Answer({IDOK});
    ASSERT_TRUE(recordFrame->RunCommand(ID_RECORD_SAVE));
    doc->GetDatabase().ReadRecord(saved, chinese);
    EXPECT_EQ(StyledToUtf8(saved.GetField(4)), "中国古代史研究 – Nguyễn, Łódź ?");
    record->OnCloseDocument();
    test::Pump(5);

    // The print preview of the list, in the preview's style.
    RecordListSource source;
    source.document = doc;
    source.list = &DBDatabaseTestAccess::Indexes(doc->GetDatabase()).GetSortIndex(1);
    source.listRecords = doc->GetDatabase().GetAllRecords();
    COutputStyleDoc style;
    style.m_bAutoDelete = false; // on the stack
    ASSERT_TRUE(style.OpenFile(Shipped("APA-7"), kOpenReadOnly));
    BibliographyLayout layout;
    layout.outputStylePath = Shipped("APA-7");
    layout.referenceList = style.Style().referenceListSettings;
    settings::PreviewDisplayedRecords.Set(0);
    CRecordListPreviewView* preview = ShowRecordListPreview(parent, source, &style, layout);
    ASSERT_NE(preview, nullptr);
    test::Pump(5);
    EXPECT_GE(preview->GetPrintView().GetPageSink().GetPageCount(), 1);
    preview->SetZoomState(3); // 100%, as Zoom In reaches it
    test::Pump(5);
    test::TakeScreenshot("multilingual_print_preview");
    preview->Close(true);
    test::Pump(5);
}

} // namespace
} // namespace qx
