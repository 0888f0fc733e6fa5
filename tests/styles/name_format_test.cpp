/*
 * Checks how author names are printed, from a single parsed name up to the author list of a whole
 * entry. Person names are parsed from "Last, Given" items and printed with an order, a form of
 * initials and a use of capitals. List tests send a short template and a record through
 * NamesEntry, which turns an author format into element options and formats with a real compiled
 * template. Formatter state lives as long as a NamesEntry, so several calls on one object act as
 * consecutive entries; the tests of repeated authors depend on that order. Expected texts are
 * compared as bytes in the code page of the name, and an entry ends in "\r".
 */
#include "styles/format/name_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "styles/format/template_caches.h"
#include "styles/format/text_case.h"
#include "tests/styles/entry_fixture.h"

namespace qx {
namespace {

AuthorName ParsedName(const char* item)
{
    AuthorName name;
    name.Parse(CStyledString(item));
    return name;
}

// The three format values are name order, form of initials and use of capitals, in that order.
struct PersonCase {
    const char* item;
    NamePositionFormat format;
    const char* expected;
};

class PersonNameTest : public ::testing::TestWithParam<PersonCase> {};

TEST_P(PersonNameTest, PrintsTheName)
{
    EXPECT_EQ(FormatPersonName(ParsedName(GetParam().item), GetParam().format).GetText(),
              GetParam().expected);
}

// Middle initials keep the first given name, so "Lund, Karl Bror" gives "Lund, Karl B.", where
// spaced initials give "Lund, K. B.". An equals sign after the given name starts a suffix. Typed
// as "=, Jr." it brings its own comma, which is printed even with the given name first; typed as
// "=Jr." it gets a comma after "Last, Given" and a plain space in the other orders. The family
// name alone drops the suffix. Capitals reach letters outside ASCII as well, so \xFC becomes \xDC.
INSTANTIATE_TEST_SUITE_P(
    Options, PersonNameTest,
    ::testing::Values(
        PersonCase{
            "Lund, Karl Bror", {kLastCommaGiven, kInitialsSpaced, kUpperNone}, "Lund, K. B."},
        PersonCase{
            "Lund, Karl Bror", {kLastCommaGiven, kInitialsMiddle, kUpperNone}, "Lund, Karl B."},
        PersonCase{"Lund, Karl Bror", {kGivenFirst, kInitialsBare, kUpperNone}, "KB Lund"},
        PersonCase{"Lund, Karl Bror", {kGivenFirst, kInitialsNone, kUpperNone}, "Karl Bror Lund"},
        PersonCase{"Lund, Karl Bror", {kLastGiven, kInitialsDotted, kUpperNone}, "Lund K.B."},
        PersonCase{"Lund, Karl Bror", {kGivenFirst, kInitialsBlank, kUpperNone}, "K B Lund"},
        PersonCase{"Lund, Karl Bror", {kLastOnly, kInitialsSpaced, kUpperNone}, "Lund"},
        PersonCase{"Lund, Karl", {kLastCommaGiven, kInitialsNone, kUpperLastName}, "LUND, Karl"},
        PersonCase{"Lund, Karl", {kLastCommaGiven, kInitialsNone, kUpperWholeName}, "LUND, KARL"},
        PersonCase{"M\xFCller, J\xFCrgen",
                   {kLastCommaGiven, kInitialsNone, kUpperWholeName},
                   "M\xDCLLER, J\xDCRGEN"},
        PersonCase{"Lund, K. B.", {kGivenFirst, kInitialsSpaced, kUpperNone}, "K. B. Lund"},
        PersonCase{
            "Meyer, Karl-Otto", {kLastCommaGiven, kInitialsSpaced, kUpperNone}, "Meyer, K.-O."},
        // Initials without periods keep the name's hyphen ("Sartre J-P").
        PersonCase{"Meyer, Karl-Otto", {kLastCommaGiven, kInitialsBare, kUpperNone}, "Meyer, K-O"},
        PersonCase{"Sartre, Jean-Paul", {kGivenFirst, kInitialsBlank, kUpperNone}, "J-P Sartre"},
        PersonCase{"Lund", {kGivenFirst, kInitialsSpaced, kUpperNone}, "Lund"},
        PersonCase{
            "Gates, Bill =, Jr.", {kGivenFirst, kInitialsNone, kUpperNone}, "Bill Gates, Jr."},
        PersonCase{"Gates, Bill =, Jr.",
                   {kLastCommaGiven, kInitialsNone, kUpperWholeName},
                   "GATES, BILL, JR."},
        // A suffix typed as a word takes the separator of the order; without periods in the
        // initials it has none either.
        PersonCase{"King, Martin Luther =Jr.",
                   {kLastCommaGiven, kInitialsSpaced, kUpperNone},
                   "King, M. L., Jr."},
        PersonCase{"King, Martin Luther =Jr.",
                   {kGivenFirst, kInitialsSpaced, kUpperNone},
                   "M. L. King Jr."},
        PersonCase{
            "King, Martin Luther =Jr.", {kLastGiven, kInitialsBare, kUpperNone}, "King ML Jr"},
        PersonCase{"King, Martin Luther =Jr.", {kLastOnly, kInitialsBare, kUpperNone}, "King"}));

// The result lacks its closing period, which the caller adds: "Karl" gives "K" here and "K." in a
// printed name. Periods inside remain, as in "K.-O". A given name that is already abbreviated is
// kept, so "Wm." gives "Wm" and not "W". A part after a hyphen counts when it begins with a
// capital, so "Jean-pierre" gives "J", and an empty part before or after a hyphen leaves neither a
// letter nor the hyphen.
TEST(MakeInitialsTest, Table)
{
    const struct {
        const char* name;
        bool periods;
        const char* expected;
    } cases[] = {
        {"Wm.", true, "Wm"},
        {"Karl-Otto", true, "K.-O"},
        {"Karl-Otto", false, "K-O"},
        {"Jean-pierre", true, "J"},
        {"M.-C.", true, "M.-C"},
        {"Karl", true, "K"},
        {"", true, ""},
        {"-Otto", true, "O"},
        {"Anne-", true, "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeInitials(CStyledString(c.name), c.periods).GetText(), c.expected) << c.name;
    }
}

// Names read in their runs' code pages: a given name that begins with a letter outside Latin-1
// keeps its initial, and a name in a script without capitals is kept whole.
TEST(PersonNameTest, NamesOfOtherCodePages)
{
    // The run covers the item's full byte length and carries the charset, without which the bytes
    // could not be told apart from Latin-1. Charset 238 goes with code page 1250 and 134 with 936.
    const auto parsed = [](const std::string& bytes, uint8_t charset) {
        CStyledString item;
        item.AppendRun(bytes.data(), static_cast<int>(bytes.size()),
                       FormatRun(0, 0, "", static_cast<int>(bytes.size()), charset));
        AuthorName name;
        name.Parse(item);
        return name;
    };
    const NamePositionFormat spaced{kLastCommaGiven, kInitialsSpaced, kUpperNone};
    // "Nowak, Łukasz" and "Nowak, Ł." in Windows-1250.
    EXPECT_EQ(FormatPersonName(parsed("Nowak, \xA3ukasz", 238), spaced).GetText(), "Nowak, \xA3.");
    // Shortening a name that is already an initial changes nothing: the period is neither lost nor
    // doubled.
    EXPECT_EQ(FormatPersonName(parsed("Nowak, \xA3.", 238), spaced).GetText(), "Nowak, \xA3.");
    // Capitals follow the code page too: \xEA turns into \xCA, while \xA3 and \x8C are capitals
    // already and stay.
    const AuthorName upper = parsed("\xA3ukasz, \x8Cwi\xEAtek", 238); // "Łukasz, Świętek"
    EXPECT_EQ(FormatPersonName(upper, {kLastCommaGiven, kInitialsNone, kUpperWholeName}).GetText(),
              "\xA3UKASZ, \x8CWI\xCATEK");
    // "王, 小明" in code page 936: no initials, the given name whole, after the family name with
    // nothing between them ("王小明") in every order but the family name alone.
    const std::string wang = "\xCD\xF5, \xD0\xA1\xC3\xF7";
    // Bare initials are requested in each round, yet the given name comes out whole; the comma and
    // space of the item are dropped in these three orders.
    for (int32_t order : {kGivenFirst, kLastCommaGiven, kLastGiven}) {
        EXPECT_EQ(FormatPersonName(parsed(wang, 134), {order, kInitialsBare, kUpperNone}).GetText(),
                  "\xCD\xF5\xD0\xA1\xC3\xF7")
            << order;
    }
    EXPECT_EQ(FormatPersonName(parsed(wang, 134), {kLastOnly, kInitialsBare, kUpperNone}).GetText(),
              "\xCD\xF5");
}

TEST(PersonNameTest, CapitalsKeepTheRuns)
{
    AuthorName name;
    CStyledString item;
    // The italic run covers the family name and nothing else. Its length must still be 4 after the
    // change to capitals, or the style would run on into the comma or stop short.
    item.AppendRun("Lund", 4, FormatRun(FormatRun::kItalic, 0, "", 4));
    item += CStyledString(", Karl");
    name.Parse(item);
    const CStyledString out =
        FormatPersonName(name, {kLastCommaGiven, kInitialsNone, kUpperLastName});
    EXPECT_EQ(out.GetText(), "LUND, Karl");
    // An ASSERT, because the next lines read the first run and it has to exist.
    ASSERT_GE(out.GetRuns().GetSize(), 1);
    EXPECT_EQ(out.GetRuns()[0].styleBits, FormatRun::kItalic);
    EXPECT_EQ(out.GetRuns()[0].length, 4);
}

// Entries through the compiled template with one bibliography format set.
class NamesEntry {
public:
    // The callback has to run before the options are made from the format, since they are built
    // once, here. Without a callback the entry uses the default format.
    explicit NamesEntry(const std::function<void(AuthorFormatSheet&)>& configure = nullptr)
    {
        if (configure)
            configure(format.AuthorFormat(1));
        fixture.options = MakeElementOptions(format);
    }
    // Formats with the state left by earlier calls and answers just the text that this call added.
    std::string Format(const std::string& shorthand, std::map<int, CStyledString> fields)
    {
        return fixture.Format(shorthand, test::FakeFormattableRecord(std::move(fields)));
    }

    BibliographyEntryFormat format;
    test::EntryFixture fixture;
};

// The threshold is inclusive: with 4, three names print in full and four are shortened to the
// first listFirst names.
void Abbreviate(AuthorFormatSheet& sheet, int threshold, int listFirst)
{
    sheet.authorList.abbreviation.abbreviate = 1;
    sheet.authorList.abbreviation.threshold = threshold;
    sheet.authorList.abbreviation.listFirstCount = listFirst;
}

struct ListCase {
    const char* name;
    std::function<void(AuthorFormatSheet&)> configure;
    const char* field;
    const char* expected;
};

class NamesListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NamesListTest, PrintsTheList)
{
    NamesEntry entry(GetParam().configure);
    // The bars tie "By " and the period to the author element, so a skipped list takes both along
    // and leaves a bare "\r".
    EXPECT_EQ(entry.Format("|By {1}.|", {{1, CStyledString(GetParam().field)}}),
              GetParam().expected);
}

// Names are divided by "//", and a trailing "////" stands for further authors who are not named.
// By default two names are joined by " and ", while three give "A, B, and C". A list with that
// marker is shortened even when few names are given: "A//B////" prints "A and others" under a
// threshold of 4. The template's period is not doubled after a name ending in one, as in "Berg,
// A.". A leading equals sign marks a corporate name, which ignores order and capitals and keeps
// its comma.
INSTANTIATE_TEST_SUITE_P(
    Lists, NamesListTest,
    ::testing::Values(
        ListCase{"one", nullptr, "Lund, Karl", "By Lund, Karl.\r"},
        ListCase{"two with the two-author separator", nullptr, "Lund, K.//Berg, A.",
                 "By Lund, K. and Berg, A.\r"},
        ListCase{"three with the last separator", nullptr, "A, X//B, Y//C, Z",
                 "By A, X, B, Y, and C, Z.\r"},
        ListCase{"below the threshold in full", [](AuthorFormatSheet& s) { Abbreviate(s, 4, 1); },
                 "A//B//C", "By A, B, and C.\r"},
        ListCase{"at the threshold abbreviated", [](AuthorFormatSheet& s) { Abbreviate(s, 4, 1); },
                 "A//B//C//D", "By A and others.\r"},
        ListCase{"abbreviated to two names", [](AuthorFormatSheet& s) { Abbreviate(s, 3, 2); },
                 "A//B//C//D", "By A, B and others.\r"},
        ListCase{"over the threshold with none to show",
                 [](AuthorFormatSheet& s) { Abbreviate(s, 4, 0); }, "A//B//C//D//E", "\r"},
        // Kept as the style has always printed it: the texts around an empty list.
        ListCase{"exactly the threshold with none to show",
                 [](AuthorFormatSheet& s) { Abbreviate(s, 4, 0); }, "A//B//C//D", "By .\r"},
        ListCase{"et al. marker", nullptr, "A, X//B, Y////", "By A, X, B, Y and others.\r"},
        ListCase{"et al. marker abbreviated", [](AuthorFormatSheet& s) { Abbreviate(s, 4, 1); },
                 "A//B////", "By A and others.\r"},
        ListCase{"corporate name unchanged",
                 [](AuthorFormatSheet& s) {
                     s.names.firstUpperCase = kUpperWholeName;
                     s.names.firstNameOrder = kGivenFirst;
                 },
                 "=World Health Organization, Geneva", "By World Health Organization, Geneva.\r"},
        ListCase{"first and other positions",
                 [](AuthorFormatSheet& s) {
                     s.names.firstInitials = kInitialsSpaced;
                     s.names.otherNameOrder = kGivenFirst;
                     s.names.otherInitials = kInitialsSpaced;
                 },
                 "Lund, Karl//Berg, Anna", "By Lund, K. and A. Berg.\r"},
        ListCase{"single and multiple texts",
                 [](AuthorFormatSheet& s) {
                     s.text.singleFollowing = " (ed.)";
                     s.text.multipleFollowing = " (eds.)";
                 },
                 "A//B", "By A and B (eds.).\r"}));

TEST(NamesElementTest, SingleTextsForOneName)
{
    NamesEntry entry([](AuthorFormatSheet& s) {
        s.text.singlePreceding = "ed. ";
        s.text.singleFollowing = " (ed.)";
        // Set so that the test would fail if the text for several names were used for a single
        // one.
        s.text.multiplePreceding = "eds. ";
    });
    EXPECT_EQ(entry.Format("{1}.", {{1, "Lund"}}), "ed. Lund (ed.).\r");
}

TEST(NamesElementTest, EmptyAuthorPrintsTheTitleInTheAuthorPlace)
{
    NamesEntry entry([](AuthorFormatSheet& s) { s.authorList.emptyAuthor.mode = kEmptyMoveTitle; });
    // Headline case is set for the title, and the moved title must obey it: "study of art" becomes
    // "Study of Art" in the author's place. The title is then not printed a second time where {4}
    // stands.
    entry.fixture.options.titleCase[0] = kCaseHeadline;
    EXPECT_EQ(entry.Format("{1}. {10}. {4}.", {{4, "study of art"}, {10, "Nature"}}),
              "Study of Art. Nature. \r");
    // Without a title there is nothing to move: the element is skipped with its texts.
    EXPECT_EQ(entry.Format("|<{1}>| {10}.", {{10, "Nature"}}), " Nature.\r");
}

TEST(NamesElementTest, EmptyAuthorText)
{
    // No replacement text is set, so the format's default "Anon." appears; its period merges with
    // the one in the template. The default mode, tested next, leaves out the element together with
    // its texts.
    NamesEntry entry([](AuthorFormatSheet& s) { s.authorList.emptyAuthor.mode = kEmptyText; });
    EXPECT_EQ(entry.Format("{1}. {4}.", {{4, "Title"}}), "Anon. Title.\r");
    NamesEntry none;
    EXPECT_EQ(none.Format("|<{1}>| {4}.", {{4, "Title"}}), " Title.\r");
}

TEST(NamesElementTest, RepeatedAuthorsReplaced)
{
    NamesEntry entry(
        [](AuthorFormatSheet& s) { s.authorList.repeatedAuthorMode = kRepeatReplace; });
    // Stores "Lund, K." as the list to compare with; the second entry matches it and prints
    // dashes.
    EXPECT_EQ(entry.Format("{1}. {4}.", {{1, "Lund, K."}, {4, "One"}}), "Lund, K. One.\r");
    EXPECT_EQ(entry.Format("{1}. {4}.", {{1, "Lund, K."}, {4, "Two"}}), "-----. Two.\r");
    // A list that does not open its entry prints in full and is not remembered.
    EXPECT_EQ(entry.Format("{4}. {1}.", {{1, "Lund, K."}, {4, "Three"}}), "Three. Lund, K.\r");
    EXPECT_EQ(entry.Format("{1}. {4}.", {{1, "Berg, A."}, {4, "Four"}}), "Berg, A. Four.\r");
    // The comparison is with the last remembered list alone. "Berg, A." has taken its place, so
    // the name prints in full although it occurred before.
    EXPECT_EQ(entry.Format("{1}. {4}.", {{1, "Lund, K."}, {4, "Five"}}), "Lund, K. Five.\r");
}

TEST(NamesElementTest, RepeatedAuthorsSuppressed)
{
    NamesEntry entry(
        [](AuthorFormatSheet& s) { s.authorList.repeatedAuthorMode = kRepeatSuppress; });
    EXPECT_EQ(entry.Format("|<{1}>.| {4}.", {{1, "Lund, K."}, {4, "One"}}), "<Lund, K.>. One.\r");
    // The texts tied to the element go with the suppressed name, so the brackets and the period
    // disappear as well.
    EXPECT_EQ(entry.Format("|<{1}>.| {4}.", {{1, "Lund, K."}, {4, "Two"}}), " Two.\r");
    // Suppressed wherever it stands, once it equals the stored list.
    EXPECT_EQ(entry.Format("{4}.| <{1}>.|", {{1, "Lund, K."}, {4, "Three"}}), "Three.\r");
}

TEST(NamesElementTest, AlternateTextsInNames)
{
    NamesEntry entry;
    entry.fixture.state.output.alternateTextsOn = true;
    entry.fixture.state.output.alternateTexts = {{"WHO", "World Health Organization"}};
    // The key stands between \xAB and \xBB and is replaced by its full text. The leading equals
    // sign makes it a corporate name, so it is not split into family and given names.
    EXPECT_EQ(entry.Format("{1}.", {{1, "=\xABWHO\xBB"}}), "World Health Organization.\r");
}

TEST(CitationNamesElementTest, Citations)
{
    CitationFormat format;
    AuthorFormatSheetOf<CitationAuthorListPage>& sheet = format.AuthorFormat(1);
    sheet.names.firstNameOrder = kLastOnly;
    sheet.names.otherNameOrder = kLastOnly;
    sheet.authorList.abbreviation.abbreviate = 1;
    sheet.authorList.abbreviation.threshold = 3;
    sheet.authorList.abbreviation.listFirstCount = 1;
    sheet.authorList.abbreviation.text = " et al.";
    test::EntryFixture fixture;
    // Citation mode changes how repeated authors are treated: the same list can follow itself
    // without being replaced.
    fixture.state.options.citationMode = true;
    fixture.options = MakeElementOptions(format);
    const auto cite = [&](const char* authors) {
        return fixture.Format("({1} {20})",
                              test::FakeFormattableRecord({{1, authors}, {20, "1999"}}));
    };
    // Two names are below the threshold of 3 and both print, as family names alone; the third name
    // in the next call brings in " et al.". The default citation date shortens 1999 to 99.
    EXPECT_EQ(cite("Lund, K.//Berg, A."), "(Lund and Berg 99)\r");
    EXPECT_EQ(cite("Lund, K.//Berg, A.//Dahl, C."), "(Lund et al. 99)\r");
    // The marker counts as one name, and the same list again prints again.
    EXPECT_EQ(cite("Lund, K.////"), "(Lund et al. 99)\r");
    EXPECT_EQ(cite("Lund, K.////"), "(Lund et al. 99)\r");
    // Changes the shared state after the other calls. The author goes together with the space
    // behind it, so the date directly follows the parenthesis.
    fixture.state.options.hideAuthor = true;
    EXPECT_EQ(cite("Lund, K."), "(99)\r");
}

} // namespace
} // namespace qx
