// The "Configure Bibliography" sheet driven as a user would: lengths typed with their units,
// unreadable and out-of-range values refused with the field focused, another style's reference
// list taken by Reset, the optional-field boxes and Select Fields, and the Copy Special form.
#include "output/bibliography/bibliography_setup_pages_ui.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>

#include "database/pages/database_sheets_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/strings_database_document.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

std::filesystem::path ShippedStyle(const std::string& name)
{
    return std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos");
}

// Searches the page and its nested children. The result is null if the id is missing or the
// control is not a T, and callers use it without a check, so T has to match the control's class.
template <class T> T* Control(wxWindow* page, int id)
{
    return dynamic_cast<T*>(page->FindWindow(id));
}

// Builds the sheet with its three pages from one layout and shows it. The pages belong to the
// sheet, and their order makes the page setup page number 2.
struct BibliographySetupSheetTest : ::testing::Test {
    BibliographySetupSheetTest()
    {
        layout.outputStylePath = ShippedStyle("APA-7").string();
        sheet = new CDatabaseSettingsSheet(nullptr, IDS_CONFIGURE_BIBLIOGRAPHY);
        list = sheet->AddSettingsPage<CBibliographySetup_ReferenceList>(
            layout,
            std::vector<std::filesystem::path>{ShippedStyle("APA-7"), ShippedStyle("IEEE")});
        fields = sheet->AddSettingsPage<CBibliographySetup_Fields>(layout);
        page = sheet->AddSettingsPage<CBibliographySetup_PageSetup>(layout);
        // Called once all the pages are in, and before the sheet is shown.
        sheet->FinishSheet();
        sheet->Show();
        wxTheApp->Yield(true);
    }
    // Windows are freed through Destroy, which takes the page pointers with it.
    ~BibliographySetupSheetTest() override { sheet->Destroy(); }

    // Saves as the sheet would, then lets each page write its part over a copy of the starting
    // layout. SavePages comes first because it checks what was typed; a refusal is reported, but
    // the pages are still written.
    BibliographyLayout Saved()
    {
        BibliographyLayout saved = layout;
        EXPECT_TRUE(sheet->SavePages());
        list->WriteLayout(saved);
        fields->WriteLayout(saved);
        page->WriteLayout(saved);
        return saved;
    }

    BibliographyLayout layout;
    CDatabaseSettingsSheet* sheet;
    CBibliographySetup_ReferenceList* list;
    CBibliographySetup_Fields* fields;
    CBibliographySetup_PageSetup* page;
    // Members are constructed before the constructor's body runs, so the prompt is in place before
    // the sheet is made.
    ScriptedPrompt prompt;
};

TEST_F(BibliographySetupSheetTest, LengthsAreTypedWithTheirUnits)
{
    EXPECT_EQ(Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kLeftId)->GetValue(),
              wxS("1.000 in"));
    // With 1440 to the inch, 1 cm is 1440 / 2.54 = 566.9, and the fraction is dropped to give 566.
    // A bare 0.5 is read as inches and gives 720, as do 36 pt at 20 each.
    Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kLeftId)->SetValue(wxS("1 cm"));
    Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kTopId)->SetValue(wxS("0.5"));
    Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kBottomId)->SetValue(wxS("36 pt"));
    // A hanging indent may be negative: -0.25 x 1440 = -360. A line counts 240, so 2 li give 480.
    Control<wxTextCtrl>(list, CBibliographySetup_ReferenceList::kHangingId)
        ->SetValue(wxS("-0.25 in"));
    Control<wxTextCtrl>(list, CBibliographySetup_ReferenceList::kFirstLineId)
        ->SetValue(wxS("2 li"));
    sheet->GetBookCtrl()->SetSelection(2);
    test::TakeScreenshot("bibliography_setup_page_layout");
    const BibliographyLayout saved = Saved();
    EXPECT_EQ(saved.pageSetup.leftMargin, 566);
    EXPECT_EQ(saved.pageSetup.topMargin, 720);
    EXPECT_EQ(saved.pageSetup.bottomMargin, 720);
    EXPECT_EQ(saved.referenceList.hangingIndent, -360);
    EXPECT_EQ(saved.referenceList.firstLineIndent, 480);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(BibliographySetupSheetTest, UnreadableAndOutOfRangeValuesAreRefused)
{
    // Each case spoils one field of an otherwise valid sheet. The first line indent may not be
    // negative, unlike the hanging one, and entry numbers start at 1 where page numbers start at
    // 0.
    const struct {
        wxWindow* page;
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {list, CBibliographySetup_ReferenceList::kHangingId, "abc",
         "Enter a length: a number followed by in, \", cm, pt, li or pi."},
        {list, CBibliographySetup_ReferenceList::kFirstLineId, "-0.25 in",
         "The value should be between 0.000 and 8.000 in."},
        {page, CBibliographySetup_PageSetup::kRightId, "1 ft",
         "Enter a length: a number followed by in, \", cm, pt, li or pi."},
        {page, CBibliographySetup_PageSetup::kFirstPageId, "-1",
         "Enter a whole number from 0 to 32767."},
        {list, CBibliographySetup_ReferenceList::kFirstNumberId, "0",
         "Enter a whole number from 1 to 32767."},
        {page, CBibliographySetup_PageSetup::kLeftId, "5 in",
         "The left and right margins leave no room on a page 8.500 in wide."},
    };
    for (const auto& c : cases) {
        auto* edit = Control<wxTextCtrl>(c.page, c.id);
        const wxString before = edit->GetValue();
        // The last case needs both margins: 5 + 3.5 = 8.5 inches, the full width of the page.
        if (c.id == CBibliographySetup_PageSetup::kLeftId)
            Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kRightId)
                ->SetValue(wxS("3.5 in"));
        edit->SetValue(Utf8ToWx(c.text));
        prompt.Clear();
        EXPECT_FALSE(sheet->SavePages()) << c.text;
        // One message per attempt, which also makes the access to the first element below valid.
        ASSERT_EQ(prompt.Shown().size(), 1u) << c.text;
        EXPECT_EQ(prompt.Shown()[0].text, c.message);
        // The sheet turns to the page that holds the refused value.
        EXPECT_EQ(sheet->GetBookCtrl()->GetCurrentPage(), c.page);
        // The old text and the right margin are put back, so no case affects the next or the final
        // save.
        edit->SetValue(before);
        Control<wxTextCtrl>(page, CBibliographySetup_PageSetup::kRightId)->SetValue(wxS("1 in"));
    }
    prompt.Clear();
    EXPECT_TRUE(sheet->SavePages());
}

TEST_F(BibliographySetupSheetTest, ResetTakesTheChosenStylesReferenceList)
{
    auto* style = Control<wxComboBox>(list, CBibliographySetup_ReferenceList::kStyleId);
    // This just fills in the path; the reference list controls change when ResetFromStyle reads
    // the style.
    style->SetValue(FileNameToWx(ShippedStyle("IEEE")));
    EXPECT_TRUE(list->ResetFromStyle());
    EXPECT_TRUE(Control<wxCheckBox>(list, CBibliographySetup_ReferenceList::kNumberId)->GetValue());
    EXPECT_EQ(Control<wxTextCtrl>(list, CBibliographySetup_ReferenceList::kPrefixId)->GetValue(),
              wxS("["));
    test::TakeScreenshot("bibliography_setup_reference_list");
    const BibliographyLayout saved = Saved();
    EXPECT_EQ(saved.outputStylePath, ShippedStyle("IEEE").string());
    EXPECT_EQ(saved.referenceList.numbered, 1);
    EXPECT_EQ(saved.referenceList.order, 0);

    // A style that is not there changes nothing and says so.
    style->SetValue(wxS("/nowhere/gone.qos"));
    // Forgets earlier messages, so the count below belongs to the failed reset.
    prompt.Clear();
    EXPECT_FALSE(list->ResetFromStyle());
    EXPECT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(Control<wxTextCtrl>(list, CBibliographySetup_ReferenceList::kPrefixId)->GetValue(),
              wxS("["));
    // The missing path still stands in the box, and the sheet refuses to save with it.
    EXPECT_FALSE(sheet->SavePages());
}

TEST_F(BibliographySetupSheetTest, SelectFieldsSetsTheBoxesAndKeepsTheRecordIds)
{
    auto* notes = Control<wxCheckBox>(fields, CBibliographySetup_Fields::kNotesId);
    auto* ids = Control<wxCheckBox>(fields, CBibliographySetup_Fields::kRecordIdsId);
    EXPECT_TRUE(notes->GetValue());
    // SetValue sends no event, so SelectFields has to read the boxes themselves to learn that the
    // record IDs are on.
    ids->SetValue(true);
    // Takes the place of the chooser dialog. The set is edited in place, and true stands for an
    // accepted choice.
    fields->chooseFields = [](wxWindow*, FieldSet& set) {
        EXPECT_TRUE(set.Contains(42));
        set.Set(0, false); // the chooser lists fields 1-45 only
        // Clearing 42 unticks the notes and adding 45 ticks the keywords. Dropping 0 must not
        // untick the record IDs.
        set.Set(42, false);
        set.Set(45);
        return true;
    };
    fields->SelectFields();
    EXPECT_FALSE(notes->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(fields, CBibliographySetup_Fields::kKeywordsId)->GetValue());
    EXPECT_TRUE(ids->GetValue());
    const BibliographyLayout saved = Saved();
    EXPECT_EQ(saved.fieldOptions.showNotes, 0);
    EXPECT_EQ(saved.fieldOptions.showKeywords, 1);
    EXPECT_EQ(saved.fieldOptions.showRecordIds, 1);
    // Bit 0 is saved although the chooser's answer lacked it.
    EXPECT_TRUE(saved.fieldOptions.shortFormFields.Contains(0));
}

TEST(BibliographySetupCopySpecial, MarginsAndPageNumbersAreDisabledButKept)
{
    BibliographyLayout layout;
    // 100 is 0.0694 inches, which three decimals show as 0.069. Reading that text back would give
    // 99, so the check for 100 shows that the value is not rebuilt from the display.
    layout.pageSetup.leftMargin = 100;
    layout.pageSetup.firstPageNumber = 7;
    CDatabaseSettingsSheet sheet(nullptr, IDS_CONFIGURE_COPY_SPECIAL);
    // The extra argument selects the form in which margins and page numbers are disabled.
    auto* page = sheet.AddSettingsPage<CBibliographySetup_PageSetup>(layout, true);
    sheet.FinishSheet();
    EXPECT_FALSE(page->FindWindow(CBibliographySetup_PageSetup::kLeftId)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CBibliographySetup_PageSetup::kFirstPageId)->IsEnabled());
    // The search starts from the sheet and reaches the control through the page that holds it.
    Control<wxComboBox>(&sheet, CBibliographySetup_PageSetup::kSizeId)->SetValue(wxS("12"));
    ASSERT_TRUE(sheet.SavePages());
    // Starts from a fresh layout and not from a copy of the first one, so the 100 and the 7 can
    // only come from the page.
    BibliographyLayout saved;
    page->WriteLayout(saved);
    EXPECT_EQ(saved.fontSize, 12);
    EXPECT_EQ(saved.pageSetup.leftMargin, 100);
    EXPECT_EQ(saved.pageSetup.firstPageNumber, 7);
}

} // namespace
} // namespace qx
