// The style editor's rules without a window: templates loaded for display (with the repair of
// unbalanced groups) and saved back, the Insert Field list, the formatting rules, the preview
// refresh timing and the settings sheets' data.
#include <gtest/gtest.h>

#include "foundation/styled_text/style_bits.h"
#include "platform/archive.h"
#include "resources/string_table.h"
#include "styles/editor/preview_refresher.h"
#include "styles/editor/style_settings_pages.h"
#include "styles/editor/template_editing.h"
#include "styles/editor/text_attribute_rules.h"
#include "styles/output_style.h"
#include "styles/records/style_settings.h"
#include "styles/templates/template_conversion.h"
#include "styles/templates/template_parser.h"
#include "tests/styles/default_labels.h"
#include "tests/styles/stored_template.h"

namespace qx {
namespace {

using test::StoredTemplate;

const FieldLabels kLabels = &test::DefaultLabel;

// A workform that uses fields 1, 4 and 20 only.
std::string ThreeFieldLabels(int field)
{
    // Fields labelled as unused are left out of the Insert Field list.
    switch (field) {
    case 1:
        return "Author";
    case 4:
        return "Title";
    case 20:
        return "Year";
    default:
        return std::string(kUnusedFieldLabel);
    }
}

TEST(TemplateRepair, BalancesGroupsAtBothEnds)
{
    struct Case {
        const char* text;
        const char* repaired;
        TemplateRepair repair;
    };
    // Strings are split after \xAB and \xBB where a following a, b or c would be read as part of
    // the hex escape. Counting marks is not enough: the row with a stray end and an unclosed start
    // has one of each, yet a start is added in front and an end behind. A dangling backslash is
    // doubled only if a mark is added after it.
    const Case cases[] = {
        {"", "", TemplateRepair::None},
        {"a\xAB"
         "b\xBB"
         "c",
         "a\xAB"
         "b\xBB"
         "c",
         TemplateRepair::None},
        {"\xAB"
         "a",
         "\xAB"
         "a\xBB",
         TemplateRepair::AddedGroupEnd},
        {"\xAB\xAB"
         "a\xBB",
         "\xAB\xAB"
         "a\xBB\xBB",
         TemplateRepair::AddedGroupEnd},
        {"a\xBB"
         "b",
         "\xAB"
         "a\xBB"
         "b",
         TemplateRepair::AddedGroupStart},
        // A stray end and an unclosed start: repaired at both ends, one message.
        {"\xBB"
         "a\xAB"
         "b",
         "\xAB\xBB"
         "a\xAB"
         "b\xBB",
         TemplateRepair::AddedBoth},
        {"a\\\xBB"
         "b",
         "a\\\xBB"
         "b",
         TemplateRepair::None}, // escaped marks are text
        {"\\\xAB"
         "a\\",
         "\\\xAB"
         "a\\",
         TemplateRepair::None},
        // A dangling escape at the end must not escape the added mark.
        {"\xAB"
         "a\\",
         "\xAB"
         "a\\\\\xBB",
         TemplateRepair::AddedGroupEnd},
    };
    TemplateTokenTable stored;
    stored.BuildStoredTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CStyledString text(c.text);
        EXPECT_EQ(RepairTemplateGroups(text), c.repair);
        EXPECT_EQ(text.GetText(), c.repaired);
        // The added marks must also be counted in the formatting run, or runs and text would drift
        // apart; here one run has to cover the whole text. Empty text has no run, hence the 0.
        EXPECT_EQ(text.GetRuns().GetSize() > 0 ? text.GetRuns()[0].length : 0,
                  static_cast<int>(text.GetText().size()));
        TemplateElementList list;
        ParseTemplate(stored, text.GetText(), list);
        // Shows that the repair is enough: the parser takes each repaired text without an error.
        EXPECT_EQ(list.Error(), TemplateParseError::None);
    }
    EXPECT_EQ(TemplateRepairMessage(TemplateRepair::None), "");
    EXPECT_NE(TemplateRepairMessage(TemplateRepair::AddedGroupEnd).find("missing \xBB"),
              std::string::npos);
    EXPECT_NE(TemplateRepairMessage(TemplateRepair::AddedGroupStart).find("missing \xAB"),
              std::string::npos);
    const std::string both = TemplateRepairMessage(TemplateRepair::AddedBoth);
    EXPECT_NE(both.find("\xAB"), std::string::npos);
    EXPECT_NE(both.find("\xBB"), std::string::npos);
}

TEST(TemplateEditing, BibliographyTemplateShowsRepairedDisplayFormAndKeepsStoredUntilSaved)
{
    OutputStyle style;
    BibliographyEntryFormat format;
    format.templateText = CStyledString(StoredTemplate("\xAB{1}. {9}"));
    style.StoreEntryFormat(7, format);

    const DisplayedTemplate shown = LoadBibliographyTemplate(style, 7, kLabels);
    EXPECT_TRUE(shown.exists);
    EXPECT_EQ(shown.repair, TemplateRepair::AddedGroupEnd);
    // Stored codes become names, with the field number in two digits; the added end mark is part
    // of the text shown.
    EXPECT_EQ(shown.text.GetText(), "\xAB<01 Author, Analytic>. <09 Title, Monographic>\xBB");

    // Loading changes nothing; saving the unmodified text neither.
    EXPECT_EQ(SaveBibliographyTemplate(style, 7, shown.text, false, kLabels),
              TemplateSaveResult::Unchanged);
    // Reloaded from the style, because the text handed to the save already had the added mark;
    // what counts is that the style still lacks it.
    style.LoadEntryFormat(7, format);
    EXPECT_EQ(format.templateText.GetText(), StoredTemplate("\xAB{1}. {9}"));
    // After an edit the repaired template is stored, in stored form.
    EXPECT_EQ(SaveBibliographyTemplate(style, 7, shown.text, true, kLabels),
              TemplateSaveResult::Stored);
    style.LoadEntryFormat(7, format);
    EXPECT_EQ(format.templateText.GetText(), StoredTemplate("\xAB{1}. {9}\xBB"));

    // A type without a definition shows an empty editor.
    EXPECT_FALSE(LoadBibliographyTemplate(style, 8, kLabels).exists);
    EXPECT_EQ(LoadBibliographyTemplate(style, 8, kLabels).text.GetLength(), 0);
}

TEST(TemplateEditing, DisplayFormFollowsTheWorkformAndInTextAllowsCitationNumber)
{
    OutputStyle style;
    CitationFormat first;
    first.templateText = CStyledString(StoredTemplate("({N}) {1}, {20}"));
    style.StoreFirstCitationFormat(3, first);

    // The stored form holds field codes and not names, so one template reads differently under
    // each workform: field 20 is Year here and Date of Publication below.
    EXPECT_EQ(LoadCitationTemplate(style, 3, true, &ThreeFieldLabels).text.GetText(),
              "(<Citation Number>) <01 Author>, <20 Year>");
    EXPECT_EQ(LoadCitationTemplate(style, 3, true, kLabels).text.GetText(),
              "(<Citation Number>) <01 Author, Analytic>, <20 Date of Publication>");
    // False asks for the subsequent citation, which has not been stored; the first one does not
    // stand in for it.
    EXPECT_FALSE(LoadCitationTemplate(style, 3, false, kLabels).exists);

    // Typed in display form, stored with the citation number as code byte 0xFB.
    EXPECT_EQ(SaveCitationTemplate(style, 3, false, CStyledString("<citation number>: <01 Author>"),
                                   true, &ThreeFieldLabels),
              TemplateSaveResult::Stored);
    CitationFormat subsequent;
    style.LoadSubsequentCitationFormat(3, subsequent);
    // The name was typed in lower case and is still recognised. Its token is four bytes long: the
    // opening bracket, the marker 0x01, the code and the closing bracket.
    EXPECT_EQ(subsequent.templateText.GetText(),
              std::string("<\x01\xFB>: ") + StoredTemplate("{1}"));
}

TEST(TemplateEditing, SaveStoresOrRemovesByEditorState)
{
    struct Case {
        bool inText;
        bool hadFormat;
        const char* text;
        bool modified;
        TemplateSaveResult result;
        bool hasFormatAfter;
    };
    // The two kinds differ on an unmodified empty editor: the bibliography row loses its
    // definition, the in-text row keeps it.
    const Case cases[] = {
        // Bibliography: an empty editor removes the definition, modified or not.
        {false, true, "", false, TemplateSaveResult::Removed, false},
        {false, true, "", true, TemplateSaveResult::Removed, false},
        {false, false, "", true, TemplateSaveResult::Unchanged, false},
        {false, true, "x", false, TemplateSaveResult::Unchanged, true},
        {false, false, "x", true, TemplateSaveResult::Stored, true},
        // In-text: nothing happens unless the editor was modified.
        {true, true, "", false, TemplateSaveResult::Unchanged, true},
        {true, true, "", true, TemplateSaveResult::Removed, false},
        {true, false, "x", false, TemplateSaveResult::Unchanged, false},
        {true, false, "x", true, TemplateSaveResult::Stored, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inText << c.hadFormat << c.text << c.modified);
        OutputStyle style;
        // Both kinds are stored, so each row finds its format whichever save function it picks.
        if (c.hadFormat) {
            style.StoreEntryFormat(5, BibliographyEntryFormat());
            style.StoreFirstCitationFormat(5, CitationFormat());
        }
        const CStyledString text(c.text);
        const TemplateSaveResult result =
            c.inText ? SaveCitationTemplate(style, 5, true, text, c.modified, kLabels)
                     : SaveBibliographyTemplate(style, 5, text, c.modified, kLabels);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(c.inText ? style.HasFirstCitationFormat(5) : style.HasEntryFormat(5),
                  c.hasFormatAfter);
    }
}

TEST(TemplateEditing, SavingATemplateKeepsTheTypesFieldFormats)
{
    OutputStyle style;
    BibliographyEntryFormat format;
    // Neither setting belongs to the template text; both would be lost if saving stored a new
    // format instead of changing the existing one.
    format.titles[1].titleCase = 2;
    format.keywords.separator = CStyledString("; ");
    style.StoreEntryFormat(4, format);
    SaveBibliographyTemplate(style, 4, CStyledString("<Title>."), true, kLabels);
    BibliographyEntryFormat after;
    style.LoadEntryFormat(4, after);
    EXPECT_EQ(after.titles[1].titleCase, 2);
    EXPECT_EQ(after.keywords.separator.GetText(), "; ");
    EXPECT_EQ(after.templateText.GetText(), StoredTemplate("{T}."));
}

TEST(InsertField, ListsSpecialNamesThenTheWorkformsFields)
{
    const std::vector<std::string> bibliography = {"Author",     "Author-Title", "Title",
                                                   "Date",       "Record ID",    "(01) Author",
                                                   "(04) Title", "(20) Year"};
    EXPECT_EQ(InsertFieldItems(&ThreeFieldLabels, false), bibliography);
    std::vector<std::string> inText = bibliography;
    // Index 3 puts it behind Title and before Date; the bibliography list does not offer it.
    inText.insert(inText.begin() + 3, "Citation Number");
    EXPECT_EQ(InsertFieldItems(&ThreeFieldLabels, true), inText);
    // Five special names and 45 fields, since kLabels marks none of them as unused.
    EXPECT_EQ(InsertFieldItems(kLabels, false).size(), 5u + 45u);

    const std::pair<const char*, const char*> tokens[] = {
        {"(01) Author, Analytic", "<01 Author, Analytic>"},
        {"(45) Keywords", "<45 Keywords>"},
        {"Author-Title", "<Author-Title>"},
        {"Citation Number", "<Citation Number>"},
        {"Record ID", "<Record ID>"},
    };
    for (const auto& [item, token] : tokens)
        EXPECT_EQ(InsertFieldToken(item), token) << item;
    // Every item's token is recognised by the display table it was listed from.
    OutputStyle style;
    for (const std::string& item : InsertFieldItems(&ThreeFieldLabels, true)) {
        const std::string stored =
            DisplayToStoredTemplateText(InsertFieldToken(item), &ThreeFieldLabels, true);
        // A stored token has four bytes. A name that was not recognised would stay as typed and be
        // longer: Date with its brackets has six.
        EXPECT_EQ(stored.size(), 4u) << item;
        EXPECT_EQ(stored[1], kStoredTokenMarker) << item;
    }
}

// The bits two characters get from a request: one with `first`, one with `second`.
std::pair<std::uint32_t, std::uint32_t> Apply(StyleChange request, std::uint32_t first,
                                              std::uint32_t second)
{
    // A bit is set where both characters agree: for kBold and 0 the bold bit is the one missing.
    const std::uint32_t uniform = ~(first ^ second);
    const StyleChange change = ComputeStyleChange(first, uniform, request.values, request.mask);
    const auto set = [&](std::uint32_t bits) {
        // Bits outside the mask keep each character's own value, which is how a mixed selection
        // stays mixed.
        return (bits & ~change.mask) | (change.values & change.mask);
    };
    return {set(first), set(second)};
}

TEST(TextAttributes, TogglesAndFontSheetSetWholeSelections)
{
    using namespace EngineStyle;
    const auto toggle = [](std::uint32_t bit) { return StyleChange{bit, ToggleMask(bit)}; };
    struct Case {
        const char* what;
        StyleChange request;
        std::uint32_t first, second;
        std::uint32_t firstAfter, secondAfter;
    };
    FontSheetChoices boldOn;
    boldOn.bold = TriState::On;
    boldOn.position = TextPosition::Normal;
    FontSheetChoices boldOff = boldOn;
    boldOff.bold = TriState::Off;
    // Left at its defaults, it does not touch bold but still clears a subscript, as two of the
    // rows below show.
    FontSheetChoices mixed;
    FontSheetChoices superscript = mixed;
    superscript.position = TextPosition::Superscript;
    // A toggle on a partly bold selection makes all of it bold, and turns bold off only when all
    // of it was bold. The font sheet states the wanted result, so a checked box leaves all-bold
    // text bold. Superscript and subscript exclude each other: setting superscript on subscript
    // text clears the subscript bit.
    const Case cases[] = {
        {"toggle on partly bold", toggle(kBold), kBold, 0, kBold, kBold},
        {"toggle on all bold", toggle(kBold), kBold, kBold, 0, 0},
        {"superscript replaces subscript", toggle(kSuperscript), kSubscript, kSubscript,
         kSuperscript, kSuperscript},
        {"sheet: checked on partly bold", FontSheetStyleRequest(boldOn, kBold, ~kBold), kBold, 0,
         kBold, kBold},
        {"sheet: checked on all bold", FontSheetStyleRequest(boldOn, kBold | kItalic, kAll),
         kBold | kItalic, kBold | kItalic, kBold | kItalic, kBold | kItalic},
        {"sheet: unchecked", FontSheetStyleRequest(boldOff, kBold, ~kBold), kBold, 0, 0, 0},
        {"sheet: mixed keeps the mix", FontSheetStyleRequest(mixed, kBold, ~kBold), kBold, 0, kBold,
         0},
        {"sheet: normal clears positions", FontSheetStyleRequest(mixed, kSubscript, ~kSubscript),
         kSubscript, 0, 0, 0},
        {"sheet: superscript over subscript", FontSheetStyleRequest(superscript, kSubscript, kAll),
         kSubscript, kSubscript, kSuperscript, kSuperscript},
    };
    for (const Case& c : cases) {
        const auto [first, second] = Apply(c.request, c.first, c.second);
        // The inverted masks reach beyond the known style bits, so just those are compared.
        EXPECT_EQ(first & kKnown, c.firstAfter) << c.what;
        EXPECT_EQ(second & kKnown, c.secondAfter) << c.what;
    }
    // A bit on which the characters differ is Mixed, even though the first argument has it set.
    EXPECT_EQ(StyleBitState(kBold, kBold, ~kBold), TriState::Mixed);
    EXPECT_EQ(StyleBitState(kBold, kBold, kAll), TriState::On);
    // Superscript is set, but subscript is not the same throughout the selection, and that
    // difference wins.
    EXPECT_EQ(TextPositionOf(kSuperscript, ~kSubscript), TextPosition::Subscript);
    EXPECT_EQ(TextPositionOf(kSuperscript, kAll), TextPosition::Superscript);
}

// Replaces the real refresh by a counter and the clock by a variable of the test, so time passes
// only when the test says so.
class CountingRefresher : public PreviewRefresher {
public:
    // The lambda refers to the test's variable, which therefore has to outlive the refresher.
    explicit CountingRefresher(std::uint32_t& now) : PreviewRefresher([&now] { return now; }) {}
    int refreshes = 0;

protected:
    void Refresh() override { ++refreshes; }
};

TEST(PreviewRefresher, RefreshesHalfASecondAfterTheLastChange)
{
    std::uint32_t now = 1000;
    CountingRefresher refresher(now);
    refresher.Resume();
    refresher.OnNotify(PreviewRefresher::kModifiedNotification);
    now += 300;
    // Notified at 1000 and again at 1300, so the refresh is due at 1800.
    refresher.OnNotify(PreviewRefresher::kModifiedNotification); // moves the deadline
    now += 400;
    // At 1700 the first notification is 700 ms old, but the second only 400.
    refresher.OnTimer();
    EXPECT_EQ(refresher.refreshes, 0);
    now += 100;
    // Now 1800: exactly 500 ms is enough.
    refresher.OnTimer();
    EXPECT_EQ(refresher.refreshes, 1);
    EXPECT_FALSE(refresher.IdleWanted());
    EXPECT_FALSE(refresher.IsPending());
    refresher.OnNotify(0x8000); // other notifications do not count
    EXPECT_FALSE(refresher.IsPending());

    // While suspended a change is only remembered; resuming refreshes at once.
    refresher.Suspend();
    refresher.OnNotify(PreviewRefresher::kModifiedNotification);
    EXPECT_FALSE(refresher.IdleWanted());
    now += 5000;
    refresher.OnTimer();
    EXPECT_EQ(refresher.refreshes, 1);
    refresher.Resume();
    EXPECT_EQ(refresher.refreshes, 2);
    EXPECT_FALSE(refresher.IsPending());

    // A refresh scheduled before the page was left still runs; the tick count may wrap.
    now = 0xFFFFFF00u;
    refresher.OnNotify(PreviewRefresher::kModifiedNotification);
    // The order matters: the change came before Suspend, so its deadline stays in force, unlike
    // the change above that arrived while suspended.
    refresher.Suspend();
    now += 0x100; // wrapped to 0: 256 ms later
    // Unsigned subtraction survives the wrap: 0 minus 0xFFFFFF00 is 0x100, or 256 ms, still short
    // of 500.
    refresher.OnTimer();
    EXPECT_EQ(refresher.refreshes, 2);
    now += 300;
    // 256 and 300 make 556 ms, so the refresh is due although the refresher is still suspended.
    refresher.OnTimer();
    EXPECT_EQ(refresher.refreshes, 3);
}

TEST(StyleSettingsPages, CopyInAndOutKeepEveryMemberAndFlipAscending)
{
    ReferenceListSettings settings;
    settings.title = CStyledString("Works Cited");
    settings.order = 0;
    settings.ascending = 1;
    settings.hangingIndent = -720;
    settings.firstNumber = 3;
    ReferenceListPage page;
    // -1 marks a page not yet filled; 0 could not, as the settings use it.
    EXPECT_EQ(page.order, -1);
    page.CopyIn(settings);
    // The page holds the direction the other way round from the settings: ascending 1 comes in as
    // descending 0, and descending 1 goes out as ascending 0.
    EXPECT_EQ(page.descending, 0);
    page.descending = 1;
    ReferenceListSettings out = settings;
    page.CopyOut(out);
    EXPECT_EQ(out.ascending, 0);
    EXPECT_EQ(out.title.GetText(), "Works Cited");
    EXPECT_EQ(out.hangingIndent, -720);
    EXPECT_EQ(out.firstNumber, 3);

    InTextCitationSettings inText;
    inText.reserved = 77;
    inText.leftDelimiter = CStyledString("[");
    InTextCitationsPage inTextPage;
    inTextPage.CopyIn(inText);
    inTextPage.citationOrder = 2;
    // A fresh target, unlike out above, so the bracket can only have come through the page, and
    // reserved shows its default of 0 rather than the 77.
    InTextCitationSettings inTextOut;
    inTextPage.CopyOut(inTextOut);
    EXPECT_EQ(inTextOut.citationOrder, 2);
    EXPECT_EQ(inTextOut.leftDelimiter.GetText(), "[");
    EXPECT_EQ(inTextOut.reserved, 0); // never copied
}

TEST(StyleSettingsPages, MeasurementsReadUnitsAndRefuseOtherText)
{
    // Results are in twips, 1440 to the inch. No unit means inches: 1.25 gives 1800. 2.54 cm is
    // one inch, 10 pt is 10 times 20, and a line or pica is 240. Case and extra blanks do not
    // matter. The text nan is refused though common number parsers accept it, and -0.0007 in,
    // about -1.008 twips, gives -1.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"1.25", 1800},        {"1.250 in", 1800},    {"-0.5in", -720},       {"1\"", 1440},
        {"2.54 cm", 1440},     {"10 pt", 200},        {"2 li", 480},          {"1 PI", 240},
        {"  0.5   IN", 720},   {"abc", std::nullopt}, {"1 mm", std::nullopt}, {"", std::nullopt},
        {"nan", std::nullopt}, {"-0.0007 in", -1},
    };
    for (const auto& [text, twips] : cases)
        EXPECT_EQ(ParseMeasurement(text), twips) << text;
    EXPECT_EQ(FormatMeasurement(1800), "1.250 in");
    EXPECT_EQ(FormatMeasurement(-720), "-0.500 in");
    EXPECT_FALSE(MeasurementRangeError(-720, -kMaxIndentTwips, kMaxIndentTwips));
    // One twip below the lower limit is already refused. The limits are printed in inches, so
    // kMaxIndentTwips is 8 times 1440.
    EXPECT_EQ(MeasurementRangeError(-1, 0, kMaxIndentTwips),
              "The value should be between 0.000 and 8.000 in.");
}

} // namespace
} // namespace qx
