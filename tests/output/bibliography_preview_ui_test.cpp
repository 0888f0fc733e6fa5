// The bibliography preview in the shipped styles: the marked records previewed in one style,
// then another style chosen on the tool bar, which brings that style's reference list layout.
#include <gtest/gtest.h>

#include <wx/app.h>

#include "database/db_index_set.h"
#include "foundation/settings_table.h"
#include "output/print/record_list_preview_ui.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

void Pump()
{
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

std::filesystem::path Shipped(const std::string& name)
{
    return std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos");
}

struct BibliographyPreviewTest : test::CitationFixture {
    BibliographyPreviewTest()
    {
        EXPECT_TRUE(style.OpenFile(Shipped("APA-7"), kOpenReadOnly));
        Add("Okafor, Adaeze N.; Lindqvist, Erik", "Sleep and memory consolidation in adolescents",
            "2019", "Journal of Sleep Research");
        Add("Brown, Tom B.; Mann, Benjamin; Ryder, Nick", "Language models are few-shot learners",
            "2020", "Computational Linguistics");
        Add("Harari, Yuval Noah", "Sapiens: A brief history of humankind", "2015");
        for (int32_t n : {1, 2})
            db().GetMarkedRecords().Add(n);
        source.document = doc.get();
        source.list = &db().GetIndexes().GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        layout.outputStylePath = Shipped("APA-7").string();
        layout.referenceList = style.Style().referenceListSettings;
        settings::PreviewDisplayedRecords.Set(1);
    }

    RecordListSource source;
    BibliographyLayout layout;
};

TEST_F(BibliographyPreviewTest, PreviewsTheMarkedRecordsThenAnotherShippedStyle)
{
    CRecordListPreviewView* frame = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(frame, nullptr);
    Pump();
    CRecordListPrintView& view = frame->GetPrintView();
    EXPECT_EQ(view.GetRecordSet().Count(), 2);
    EXPECT_EQ(frame->GetShowChoice()->GetSelection(), kShowMarkedRecords);
    wxChoice* styles = frame->GetStyleChoice();
    ASSERT_EQ(styles->GetCount(), 5u);
    EXPECT_EQ(styles->GetStringSelection(), "APA-7");
    test::TakeScreenshot("bibliography_preview_apa");

    const int ieee = styles->FindString("IEEE");
    ASSERT_NE(ieee, wxNOT_FOUND);
    styles->SetSelection(ieee);
    frame->ChooseStyle(ieee);
    Pump();
    EXPECT_EQ(view.GetOutputStylePath(), Shipped("IEEE").string());
    // The new style's own reference list: numbered "[n]" entries.
    const ReferenceListSettings& list = view.GetOutput().layout.referenceList;
    EXPECT_EQ(list.numbered, 1);
    EXPECT_EQ(list.numberPrefix.GetText(), "[");
    EXPECT_EQ(view.GetPageSink().GetPageCount(), 1);
    test::TakeScreenshot("bibliography_preview_ieee");

    // The same style again changes nothing.
    EXPECT_FALSE(view.SetOutputStyle(Shipped("IEEE")));
    frame->Close(true);
    Pump();
}

} // namespace
} // namespace qx
