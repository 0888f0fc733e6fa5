// The record preview pane and the output commands of a database window's record list, driven
// as a user would: Ctrl+T shows the pane in both record tabs, moving through the list shows the
// record the list stops on, Ctrl+P and the bibliography bar reach the print path, and Copy
// Formatted Records puts RTF and text on the clipboard (or leaves it alone when it fails).
#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_preview_view_ui.h"
#include "database/db_document.h"
#include "database/document_sorts.h"
#include "database/key_file_rebuild.h"
#include "database/pages/database_sheets_ui.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "output/bibliography/bibliography_setup_pages_ui.h"
#include "output/bibliography/record_list_output.h"
#include "output/formatted_copy/formatted_copy_ui.h"
#include "output/rtf_clipboard_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

constexpr int kRecords = 12;

std::string Shipped(const char* name)
{
    return (std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (std::string(name) + ".qos")).string();
}

using test::Pump;

// Runs the event loop until the pane has no refresh pending (at most about two seconds).
void WaitForRefresh(DBRecordPreviewView& pane)
{
    for (int i = 0; i < 100 && pane.IsRefreshPending(); ++i) {
        wxMilliSleep(20);
        wxTheApp->Yield(true);
    }
}

std::string PaneText(DBRecordPreviewView& pane)
{
    return pane.ReadStyled().GetText();
}

class RecordPreviewUi : public test::DatabaseWindowFixture {
protected:
    RecordPreviewUi() : DatabaseWindowFixture(kRecords, wxSize(900, 640))
    {
        settings::ShowPreviewPane.Set(0);
        settings::PreviewPanePosition.Set(1);
        if (frame)
            Run(ID_SORT_FIRST); // record ID order: row n shows record n + 1
        if (doc) {
            BibliographyLayout preview;
            preview.outputStylePath = Shipped("APA-7");
            SetPreviewSettings(*doc, preview);
        }
    }
    ~RecordPreviewUi() override
    {
        SetBibliographyAction(nullptr);
        SetClipboardWriter(nullptr);
        settings::ShowPreviewPane.Set(0);
    }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        return frame->OnCmdMsg(id, &ui) && ui.m_bEnabled;
    }
};

TEST_F(RecordPreviewUi, PaneFollowsTheListAndFormatsOnlyWhereItStops)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    list.MoveToRow(0);
    Pump();               // the window at its size
    Run(ID_PREVIEW_PANE); // Ctrl+T
    DBRecordPreviewView* pane = list.GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    CCmdUI check(ID_PREVIEW_PANE);
    ASSERT_TRUE(frame->OnCmdMsg(ID_PREVIEW_PANE, &check));
    EXPECT_EQ(check.m_nCheck, 1);
    EXPECT_EQ(settings::ShowPreviewPane.Get(), 1);
    Pump();
    // The list keeps the stored upper row height ("First Row Height", 250), the pane below.
    EXPECT_GE(list.GetListBox().Window()->GetSize().y, 200);
    EXPECT_GT(pane->GetScreenPosition().y, list.GetListBox().Window()->GetScreenPosition().y);
    // The other record tab of the window follows.
    EXPECT_NE(List(1).GetPreviewPane(), nullptr);
    pane->CheckCurrentRecord();
    WaitForRefresh(*pane);
    EXPECT_NE(PaneText(*pane).find("Author12, A."), std::string::npos) << PaneText(*pane);

    // Ten moves in quick succession: one pass, for the row the list stopped on.
    const int before = pane->GetFormatCount();
    for (int32_t row = 1; row <= 10; ++row) {
        list.MoveToRow(row);
        pane->CheckCurrentRecord();
    }
    EXPECT_TRUE(pane->IsRefreshPending());
    WaitForRefresh(*pane);
    EXPECT_EQ(pane->GetFormatCount(), before + 1);
    const std::string shown = PaneText(*pane);
    EXPECT_NE(shown.find("Author02, A."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Title 11"), std::string::npos) << shown;
    test::TakeScreenshot("record_preview_pane");

    // Deleting the shown record empties the pane.
    prompt.Answer({IDOK});
    Run(ID_DELETE_RECORD);
    Pump();
    EXPECT_EQ(PaneText(*pane).find("Title 11"), std::string::npos);

    Run(ID_PREVIEW_PANE);
    EXPECT_EQ(list.GetPreviewPane(), nullptr);
    EXPECT_EQ(settings::ShowPreviewPane.Get(), 0);
    Pump();
    EXPECT_EQ(List(1).GetPreviewPane(), nullptr);
}

TEST_F(RecordPreviewUi, ARecordThatCannotBeFormattedNeverShowsTheOneBefore)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    list.MoveToRow(2);
    Run(ID_PREVIEW_PANE);
    DBRecordPreviewView* pane = list.GetPreviewPane();
    ASSERT_NE(pane, nullptr);
    pane->CheckCurrentRecord();
    WaitForRefresh(*pane);
    ASSERT_NE(PaneText(*pane).find("Title 03"), std::string::npos);

    // The preview style cannot be read: the same record keeps its entry, another record shows
    // nothing.
    BibliographyLayout broken;
    broken.outputStylePath = dir.File("broken.qos").string();
    std::ofstream(broken.outputStylePath) << "not a style";
    SetPreviewSettings(*doc, broken);
    pane->FormatPane();
    EXPECT_NE(PaneText(*pane).find("Title 03"), std::string::npos);
    list.MoveToRow(5);
    pane->CheckCurrentRecord();
    WaitForRefresh(*pane);
    EXPECT_EQ(PaneText(*pane), "");
}

TEST_F(RecordPreviewUi, PrintCommandsReachTheBibliographyOfTheList)
{
    ASSERT_TRUE(frame);
    std::vector<std::pair<unsigned, int32_t>> calls;
    SetBibliographyAction([&](unsigned action, wxWindow*, const RecordListSource& source) {
        calls.emplace_back(action, source.listRecords.Count());
        EXPECT_EQ(source.document, doc);
        EXPECT_NE(source.list, nullptr);
    });
    List(0).MoveToRow(1);
    // Ctrl+P (Print) and the menu's Print Bibliography and Print Preview preview; the bar's
    // Print Bibliography prints; Save saves. The subject bibliography's three go the same way.
    for (unsigned id :
         {ID_FILE_PRINT, ID_PREVIEW_BIBLIOGRAPHY, ID_FILE_PRINT_PREVIEW, ID_PRINT_BIBLIOGRAPHY,
          ID_SAVE_BIBLIOGRAPHY, ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, ID_PRINT_SUBJECT_BIBLIOGRAPHY,
          ID_SAVE_SUBJECT_BIBLIOGRAPHY}) {
        EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_TRUE(Run(id)) << id;
    }
    const std::vector<std::pair<unsigned, int32_t>> expected = {
        {ID_PREVIEW_BIBLIOGRAPHY, kRecords},       {ID_PREVIEW_BIBLIOGRAPHY, kRecords},
        {ID_PREVIEW_BIBLIOGRAPHY, kRecords},       {ID_PRINT_BIBLIOGRAPHY, kRecords},
        {ID_SAVE_BIBLIOGRAPHY, kRecords},          {ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, kRecords},
        {ID_PRINT_SUBJECT_BIBLIOGRAPHY, kRecords}, {ID_SAVE_SUBJECT_BIBLIOGRAPHY, kRecords}};
    EXPECT_EQ(calls, expected);
}

TEST_F(RecordPreviewUi, CopyFormattedPutsRtfAndTextOrLeavesTheClipboard)
{
    ASSERT_TRUE(frame);
    std::vector<std::unique_ptr<wxDataObject>> copies;
    SetClipboardWriter([&](wxDataObject* data) {
        copies.emplace_back(data);
        return true;
    });
    CitationLayout copySpecial;
    copySpecial.bibliography.outputStylePath = Shipped("APA-7");
    copySpecial.bibliography.referenceList.order = 1; // author/title/date
    ASSERT_EQ(SetCopySpecialSettings(*doc, copySpecial), 0);
    DBRecordListView& list = List(0);
    list.MoveToRow(0);
    EXPECT_FALSE(Enabled(ID_COPY_FORMATTED) && list.GetSelection().Count() == 0);
    Run(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(Enabled(ID_COPY_FORMATTED));

    // The title order (no author key: it walks the database's index) cannot be prepared:
    // reported, nothing copied.
    CitationLayout unsortable = copySpecial;
    unsortable.bibliography.referenceList.order = 4;
    ASSERT_FALSE(doc->Sorts().IsSortIndexReady(4, doc->GetDatabase().GetAllRecords()));
    ASSERT_EQ(SetCopySpecialSettings(*doc, unsortable), 0);
    SortIndexBuildSlot().Install([](DBDatabase&, const RecordSet&, unsigned) { return false; });
    Run(ID_COPY_FORMATTED);
    SortIndexBuildSlot().Install(RunSortIndexBuild);
    ASSERT_EQ(SetCopySpecialSettings(*doc, copySpecial), 0);
    EXPECT_TRUE(copies.empty());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("The clipboard has not been changed"), std::string::npos);

    Run(ID_COPY_FORMATTED);
    ASSERT_EQ(copies.size(), 1u);
    wxTextDataObject text;
    const wxDataFormat plain(wxDF_UNICODETEXT);
    std::vector<char> bytes(copies[0]->GetDataSize(plain));
    ASSERT_TRUE(copies[0]->GetDataHere(plain, bytes.data()));
    text.SetData(plain, bytes.size(), bytes.data());
    const std::string copied = text.GetText().utf8_string();
    // Author order: Author01 (Title 12) first, Author12 last.
    EXPECT_LT(copied.find("Author01"), copied.find("Author12")) << copied;
    const wxDataFormat rtf(Utf8ToWx(kDesktopRtfFormat));
    ASSERT_TRUE(copies[0]->IsSupported(rtf));
    std::vector<char> rtfBytes(copies[0]->GetDataSize(rtf));
    copies[0]->GetDataHere(rtf, rtfBytes.data());
    const std::string rtfText(rtfBytes.begin(), rtfBytes.end());
    EXPECT_EQ(rtfText.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtfText.find("Title 12"), std::string::npos);

    Run(ID_COPY_INTEXT_CITATION);
    ASSERT_EQ(copies.size(), 2u);
}

using test::Drive;

TEST_F(RecordPreviewUi, ConfigureCopySpecialStoresWhatTheSheetSets)
{
    ASSERT_TRUE(frame);
    CitationLayout before;
    before.bibliography.outputStylePath = Shipped("APA-7");
    ASSERT_EQ(SetCopySpecialSettings(*doc, before), 0);
    const auto setFontSize = [](const char* size, int answer) {
        return Drive<CDatabaseSettingsSheet>([size, answer](CDatabaseSettingsSheet* sheet) {
            EXPECT_EQ(sheet->GetTitle(), wxS("Configure Copy Special"));
            // The margins are kept but not edited: a copy has no pages.
            EXPECT_FALSE(sheet->FindWindow(CBibliographySetup_PageSetup::kLeftId)->IsEnabled());
            auto* font =
                dynamic_cast<wxComboBox*>(sheet->FindWindow(CBibliographySetup_PageSetup::kSizeId));
            font->SetValue(Utf8ToWx(size));
            return answer == wxID_OK && sheet->SavePages() ? wxID_OK : wxID_CANCEL;
        });
    };
    {
        const auto answer = setFontSize("14", wxID_CANCEL); // the hook keeps a pointer to it
        wxTestingModalHook hook;
        hook.AddExpectation(answer);
        Run(ID_CONFIGURE_COPY_SPECIAL);
        hook.CheckUnmetExpectations();
    }
    CitationLayout stored;
    GetCopySpecialSettings(*doc, stored);
    EXPECT_EQ(stored.bibliography.fontSize, before.bibliography.fontSize);
    {
        const auto answer = setFontSize("14", wxID_OK); // the hook keeps a pointer to it
        wxTestingModalHook hook;
        hook.AddExpectation(answer);
        Run(ID_CONFIGURE_COPY_SPECIAL);
        hook.CheckUnmetExpectations();
    }
    GetCopySpecialSettings(*doc, stored);
    EXPECT_EQ(stored.bibliography.fontSize, 14);
    EXPECT_EQ(stored.bibliography.pageSetup.leftMargin, before.bibliography.pageSetup.leftMargin);
    EXPECT_TRUE(prompt.Shown().empty());
}

} // namespace
} // namespace qx
