// The setup pages' values apart from their windows: the optional-field boxes and the short-form
// set, the Selected Fields round trip, and the page setup checks.
#include "output/bibliography/bibliography_setup.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Follows values from the options to the page and back. The bits and boxes pair up as 0 record
// IDs, 12 reprint status, 42 notes, 43 abstract, 44 call number and 45 keywords. Bit 4 has no box
// here and must survive unchanged.
TEST(BibliographySetup, BoxesAndFieldSetShareTheirBits)
{
    BibliographyFieldOptions options;
    options.shortFormFields.Set(12);
    options.shortFormFields.Set(4);
    options.showAbstract = 1;
    options.text = "kept";
    FieldsPageValues page;
    page.Read(options);
    EXPECT_TRUE(page.showReprintStatus);
    EXPECT_TRUE(page.showNotes);
    EXPECT_TRUE(page.showAbstract);

    page.showReprintStatus = false;
    page.showKeywords = true;
    page.showRecordIds = true;
    // Changes to the boxes reach the field set through this call, so it comes before the set is
    // read.
    page.SyncFieldSet();
    for (const auto& [bit, member] : std::initializer_list<std::pair<int, bool>>{
             {0, true}, {4, true}, {12, false}, {42, true}, {43, true}, {44, false}, {45, true}})
        EXPECT_EQ(page.fieldSet.Contains(bit), member) << bit;

    page.Write(options);
    EXPECT_EQ(options.showKeywords, 1);
    EXPECT_EQ(options.showRecordIds, 1);
    EXPECT_FALSE(options.shortFormFields.Contains(12));
    // Write changes the page's own values and leaves the rest of the options as they were.
    EXPECT_EQ(options.text, "kept");
}

// Bit 0 is missing from the dialog's answer even though the record IDs are on. TakeSelectedFields
// therefore takes the other boxes from the answer, but puts bit 0 back from the box.
TEST(BibliographySetup, SelectedFieldsSetTheBoxesButKeepTheRecordIds)
{
    FieldsPageValues page;
    page.showNotes = true;
    page.showRecordIds = true;
    page.SyncFieldSet();
    FieldSet chosen = page.fieldSet;
    chosen.Set(0, false); // the dialog lists fields 1-45 only
    chosen.Set(42, false);
    chosen.Set(44);
    page.TakeSelectedFields(chosen);
    EXPECT_FALSE(page.showNotes);
    EXPECT_TRUE(page.showCallNumber);
    EXPECT_TRUE(page.showRecordIds);
    EXPECT_TRUE(page.fieldSet.Contains(0));
}

TEST(BibliographySetup, PageSetupChecks)
{
    // Margins count 1440 to the inch, so a page 8.5 inches wide has 12240. Margins of 6120 + 6120
    // use all of it and are refused, while 6119 + 6120 leave 1 and pass. The first page number may
    // run from 0 to 32767, with -1 and 32768 just outside.
    const struct {
        int32_t left, right, top, bottom, firstPage;
        bool accepted;
    } cases[] = {
        {1440, 1440, 1440, 1440, 1, true},
        {0, 0, 0, 0, 0, true},
        {1440, 1440, 1440, 1440, 32767, true},
        {1440, 1440, 1440, 1440, -1, false},
        {1440, 1440, 1440, 1440, 32768, false},
        {6120, 6120, 0, 0, 1, false},
        {6119, 6120, 0, 0, 1, true},
        {0, 0, 11520, 11520, 1, false},
    };
    for (const auto& c : cases) {
        BibliographyPageSetup setup;
        setup.leftMargin = c.left;
        setup.rightMargin = c.right;
        setup.topMargin = c.top;
        setup.bottomMargin = c.bottom;
        setup.firstPageNumber = c.firstPage;
        // An empty result means the setup is accepted.
        EXPECT_EQ(CheckPageSetup(setup).empty(), c.accepted)
            << c.left << " " << c.right << " " << c.top << " " << c.bottom << " " << c.firstPage;
    }
    // An order code is not its item's position: code 0 gives item 6 and code 2 gives item 1.
    EXPECT_EQ(OrderItemOfCode(0), 6);
    EXPECT_EQ(OrderItemOfCode(2), 1);
    EXPECT_EQ(OrderItemOfCode(9), 0);
}

} // namespace
} // namespace qx
