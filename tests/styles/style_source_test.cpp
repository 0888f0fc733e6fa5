// Style sources: what a source sets in a style, and the mistakes it is refused for.
#include "styles/style_source.h"

#include <gtest/gtest.h>

#include "styles/output_style.h"
#include "tests/styles/stored_template.h"

namespace qx {
namespace {

TEST(StyleSource, SetsListInTextAndFormatsOfEachWorkformListed)
{
    OutputStyle style;
    // The source text is UTF-8, while the style stores one byte per character: the dash E2 80 93
    // becomes 96, and the group marks become AB and BB. Quotes protect blanks at the ends of a
    // value, as in the suffix "] ".
    ReadStyleSource("# a comment\n"
                    "[reference list]\n"
                    "title = Works Cited\n"
                    "order = author-date-title\n"
                    "suffix = \"] \"\n"
                    "hanging = -360\n"
                    "space-after = page\n"
                    "[in-text]\n"
                    "left = [\n"
                    "order = date-down\n"
                    "[entry 3 default]\n"
                    "template = {A}. *{10}* «{22}»\\*\n"
                    "author.7 = order=given-first etal-from=3 etal=\" et al.\" repeat=suppress\n"
                    "date.21 = parts=\"day month\" sep1=\" \" month=roman\n"
                    "date.20 = in-press=\"to be published\" sep13=\" \" range=short "
                    "dash=\xe2\x80\x93\n"
                    "pages = range=chicago\n"
                    "volumes = before=\"Vol. \" range=count range-after=\" vols.\"\n"
                    "replace.2 = Director=dir. \"United States\"=\"U.S.\" \",\"=\" \"\n"
                    "[citation]\n"
                    "template = {N}\n",
                    style);
    const ReferenceListSettings& list = style.referenceListSettings;
    EXPECT_EQ(list.title.GetText(), "Works Cited");
    // Words for a choice become its number: author-date-title is 2 here, and space-after = page is
    // 4 below.
    EXPECT_EQ(list.order, 2);
    EXPECT_EQ(list.numberSuffix.GetText(), "] ");
    EXPECT_EQ(list.hangingIndent, -360);
    EXPECT_EQ(list.spaceAfter, 4);
    // A lone [ as a value is plain text; it does not open a section header.
    EXPECT_EQ(style.inTextSettings.leftDelimiter.GetText(), "[");
    EXPECT_EQ(style.inTextSettings.citationOrder, 3);
    // One header names workform 3 and the default, so both must hold the same complete format.
    for (ReferenceType type : {ReferenceType(3), kDefaultReferenceType}) {
        ASSERT_TRUE(style.HasEntryFormat(type));
        BibliographyEntryFormat entry;
        style.LoadEntryFormat(type, entry);
        // The escape stays for the template language; the stars mark the journal italic.
        EXPECT_EQ(entry.templateText.GetText(), test::StoredTemplate("{A}. {10} \xab{22}\xbb\\*"));
        const FormatRunArray& runs = entry.templateText.GetRuns();
        ASSERT_EQ(runs.GetSize(), 3);
        // A stored token takes four characters whatever its name is in the source. The first run
        // is the token plus ". ", 4 + 2 = 6, and the stars are not counted because they are not
        // stored.
        EXPECT_EQ(runs[0].length, 6); // "<A>. "
        EXPECT_EQ(runs[0].styleBits & FormatRun::kItalic, 0);
        EXPECT_EQ(runs[1].length, 4); // the journal
        EXPECT_EQ(runs[1].styleBits & FormatRun::kItalic, FormatRun::kItalic);
        EXPECT_EQ(runs[2].styleBits & FormatRun::kItalic, 0);
        const AuthorFormatSheet& editors = entry.AuthorFormat(7);
        EXPECT_EQ(editors.names.firstNameOrder, 0);
        // No option names this flag: the et al. options switch it on along with setting the
        // threshold and text. Author field 1, which has no setting, still has it off further down.
        EXPECT_EQ(editors.authorList.abbreviation.abbreviate, 1);
        EXPECT_EQ(editors.authorList.abbreviation.threshold, 3);
        EXPECT_EQ(editors.authorList.abbreviation.text.GetText(), " et al.");
        EXPECT_EQ(editors.authorList.repeatedAuthorMode, 2);
        EXPECT_EQ(entry.AuthorFormat(1).authorList.abbreviation.abbreviate, 0);
        const DateFormatPage& accessed = entry.DateFormat(21);
        // Month is 0, day is 1 and year is 2; 3 fills a place that the parts leave out. So "day
        // month" gives 1, 0, 3.
        EXPECT_EQ(accessed.firstComponent, 1);
        EXPECT_EQ(accessed.secondComponent, 0);
        EXPECT_EQ(accessed.thirdComponent, 3);
        EXPECT_EQ(accessed.monthFormat, 4);
        const DateFormatPage& published = entry.DateFormat(20);
        EXPECT_EQ(published.inPressText.GetText(), "to be published");
        // sep13 sets the separator used when the middle component is absent.
        EXPECT_EQ(published.missingMiddleSeparator.GetText(), " ");
        EXPECT_EQ(published.shortRanges, 1);
        EXPECT_EQ(published.rangeDash.GetText(), "\x96"); // the en dash, stored
        // Date 21 uses none of in-press, sep13, range or dash, the options set for date 20, and it
        // reports no such values.
        EXPECT_FALSE(accessed.HasDateRecordValues());
        EXPECT_EQ(entry.pageNumbers.rangeFormat, 2);
        // The same option word has its own list of choices here: count is 5 for volumes, while
        // pages refuse it, as the mistakes test shows.
        EXPECT_EQ(entry.volumes.rangeFormat, 5);
        EXPECT_EQ(entry.volumes.rangeFollowing.GetText(), " vols.");
        // One line holds several pairs, kept in the order written. Quotes let a pair contain
        // blanks or a comma.
        ASSERT_EQ(entry.replacements.size(), 3u);
        EXPECT_EQ(entry.replacements[1].field, 2);
        EXPECT_EQ(entry.replacements[1].text.GetText(), "United States");
        EXPECT_EQ(entry.replacements[1].replacement.GetText(), "U.S.");
        EXPECT_EQ(entry.replacements[2].text.GetText(), ",");
        EXPECT_EQ(entry.replacements[2].replacement.GetText(), " ");
    }
    // Workform 0 was not listed in a header, so it has no format.
    EXPECT_FALSE(style.HasEntryFormat(0));
    // A citation header without a workform id sets the format of the default workform.
    EXPECT_TRUE(style.HasFirstCitationFormat(kDefaultReferenceType));
}

// An alternate format starts as its entry section's format and changes what it names; the
// workforms of other sections keep theirs.
TEST(StyleSource, WhenSectionsAddAlternateFormats)
{
    OutputStyle style;
    // Workforms 6 and 10 share one entry section, but the two when sections name only 10. The
    // entry for 12 stands between them and must not become the base of the alternates.
    ReadStyleSource("[entry 6 10]\n"
                    "template = {1}. In {9}.\n"
                    "authors = order=last\n"
                    "date.20 = parts=year\n"
                    "[entry 12]\n"
                    "template = {1}.\n"
                    "[entry 10 when 9 empty and 11 filled]\n"
                    "template = {1}. Presented at {11}.\n"
                    "date.20 = parts=\"month day\"\n"
                    "[entry 10 when 38 address]\n"
                    "template = {1} [Internet].\n",
                    style);
    BibliographyEntryFormat paper;
    style.LoadEntryFormat(10, paper);
    // The entry keeps its own template; the alternates hold theirs beside it.
    EXPECT_EQ(paper.templateText.GetText(), test::StoredTemplate("{1}. In {9}."));
    // Alternates stay in source order, one for each when section. The conditions joined by "and"
    // stay together in one alternate, which is why the first has two.
    ASSERT_EQ(paper.alternates.size(), 2u);
    const AlternateEntryFormat& presented = paper.alternates[0];
    ASSERT_EQ(presented.conditions.size(), 2u);
    EXPECT_EQ(presented.conditions[0].field, 9);
    EXPECT_EQ(presented.conditions[0].test, FieldCondition::kEmpty);
    EXPECT_EQ(presented.conditions[1].field, 11);
    EXPECT_EQ(presented.conditions[1].test, FieldCondition::kFilled);
    EXPECT_EQ(presented.format.templateText.GetText(),
              test::StoredTemplate("{1}. Presented at {11}."));
    EXPECT_EQ(presented.format.AuthorFormat(1).names.firstNameOrder, 3); // kept: "last"
    // The alternate now starts with the month, 0, while the entry below still starts with the
    // year, 2. Changing the alternate must not write through to its base.
    EXPECT_EQ(presented.format.DateFormat(20).firstComponent, 0);
    EXPECT_EQ(paper.DateFormat(20).firstComponent, 2);
    // Though it begins as a copy of the entry's format, an alternate holds no alternates itself,
    // so they do not nest.
    EXPECT_TRUE(presented.format.alternates.empty());
    EXPECT_EQ(paper.alternates[1].conditions[0].test, FieldCondition::kAddress);
    // The second alternate starts again from the entry, not from the alternate before it, which
    // had changed this value to 0.
    EXPECT_EQ(paper.alternates[1].format.DateFormat(20).firstComponent, 2); // the entry's own
    BibliographyEntryFormat chapter;
    // Workform 6 shares its section with 10, but the conditions name only 10.
    style.LoadEntryFormat(6, chapter);
    EXPECT_TRUE(chapter.alternates.empty());
}

TEST(StyleSource, MistakesNameTheirLine)
{
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"title = x\n", "line 1: a setting before the first section"},
        {"[reference list]\n\norder = sideways\n", "line 3: unknown choice: sideways"},
        {"[reference list]\nhanging = 1in\n", "line 2: not a number: 1in"},
        {"[reference list\n", "line 1: a section header ends with ]"},
        {"[entries]\n", "line 1: unknown section: entries"},
        {"[entry]\n", "line 1: unknown section: entry"},
        {"[entry 70000]\n", "line 1: no workform id: 70000"},
        {"[entry 1]\nauthor.4 = order=last\n", "line 2: no author field: author.4"},
        {"[entry 1]\nauthors = order\n", "line 2: option without a value: order"},
        {"[entry 1]\nauthors = two=\" and\n", "line 2: unclosed quote"},
        {"[citation]\nauthors = repeat=suppress\n",
         "line 2: in-text citations never repeat authors"},
        {"[entry 1]\ntemplate = {46}\n", "unknown field token {46}"},
        {"[entry 1]\nnonsense\n", "line 2: expected key = value"},
        {"[entry 1]\nreplace.4 = a=b\n", "line 2: no plain field: replace.4"},
        {"[entry 1]\npages = range=count\n", "line 2: unknown choice: count"},
        {"[entry 1 when 9 empty]\n",
         "line 1: a when section follows one entry section of all its workform ids"},
        {"[entry 1 2]\n[entry 3]\n[entry 1 3 when 9 empty]\n",
         "line 3: a when section follows one entry section of all its workform ids"},
        {"[entry 1]\n[entry 1 when 9 missing]\n", "line 2: unknown choice: missing"},
        {"[entry 1]\n[entry 1 when 9]\n", "line 2: a condition is a field and a test: 9"},
        {"[entry 1]\n[entry 1 when 46 empty]\n", "line 2: no field: 46"},
        {"[entry 1]\nreplace.2 = \"\"=b\n", "line 2: nothing to replace"},
    };
    for (const auto& c : cases) {
        // A fresh style for each source keeps settings from an earlier case out of the next; the
        // when cases depend on which entry sections came before.
        OutputStyle style;
        try {
            ReadStyleSource(c.source, style);
            // Reached only if the source was accepted. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << c.source;
        } catch (const StyleSourceError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.source;
        }
    }
}

} // namespace
} // namespace qx
