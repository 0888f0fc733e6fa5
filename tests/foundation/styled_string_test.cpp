/*
 * Checks editing of styled strings, in which a text is paired with a list of runs whose lengths
 * cover it. Make builds a string with one run per piece, an operation is applied, and Lengths
 * reduces the result to its run lengths, so a wrong merge or split shows up as a different list.
 * Later tests cover the conversion of Macintosh runs and the lookup of character sets, which goes
 * through a resolver installed in a shared slot. The last test exercises the run array by itself.
 */
#include "foundation/foundation_services.h"
#include "foundation/styled_string.h"

#include <gtest/gtest.h>

#include "foundation/font_charset_resolver.h"
#include "foundation/plain_runs.h"

namespace qx {
namespace {

// These three formats serve as templates whose length doesn't matter: Make sets it from the text
// and Sized from its argument.
const FormatRun kPlainRun;
const FormatRun kBoldRun(FormatRun::kBold, 0, "", 0);
const FormatRun kItalicRun(FormatRun::kItalic, 0, "", 0);

// The run is taken by value, so the shared constants stay unchanged.
FormatRun Sized(FormatRun run, int32_t length)
{
    run.length = length;
    return run;
}

// Builds a styled string from (text, format) pieces, each piece one run.
CStyledString Make(std::initializer_list<std::pair<std::string, FormatRun>> pieces)
{
    CStyledString s;
    for (const auto& [text, run] : pieces) {
        // Text and runs are written directly instead of through the append methods, so the pieces
        // keep the boundaries the test gives them.
        s.Text() += text;
        s.Runs().Add(Sized(run, static_cast<int32_t>(text.size())));
    }
    return s;
}

std::vector<int32_t> Lengths(const CStyledString& s)
{
    std::vector<int32_t> out;
    for (const FormatRun& run : s.GetRuns())
        out.push_back(run.length);
    return out;
}

TEST(StyledStringTest, PlainTextHasOnePlainRun)
{
    CStyledString s("abc");
    ASSERT_EQ(s.GetRuns().GetSize(), 1);
    EXPECT_TRUE(s.GetRuns()[0].IsPlain());
    EXPECT_EQ(s.GetRuns()[0].length, 3);
    // Assigning an empty text removes the runs altogether instead of leaving one of length 0.
    s = "";
    EXPECT_EQ(s.GetRuns().GetSize(), 0);
    // Faces are compared with case, so "Arial" and "arial" are different formats. The line after
    // shows that a face of 40 characters is cut to 31.
    EXPECT_FALSE(FormatRun(0, 0, "Arial", 1).IsSameFormat(FormatRun(0, 0, "arial", 1)));
    EXPECT_EQ(FormatRun(0, 0, std::string(40, 'x'), 1).GetFaceName().size(), 31u);
}

TEST(StyledStringTest, JoinMergesEqualFormatsAtTheSeam)
{
    const CStyledString a = Make({{"ab", kPlainRun}, {"cd", kBoldRun}});
    const CStyledString b = Make({{"ef", kBoldRun}, {"g", kItalicRun}});
    const CStyledString joined = a + b;
    EXPECT_EQ(joined.GetText(), "abcdefg");
    EXPECT_EQ(Lengths(joined), (std::vector<int32_t>{2, 4, 1})); // one fewer than the plain sum
    EXPECT_EQ(Lengths(a + Make({{"x", kItalicRun}})), (std::vector<int32_t>{2, 2, 1}));
    // The source is also the target here, so the append must not trip over runs it has just added.
    // The seam joins bold to plain, which differ, and all four runs remain.
    CStyledString self = a;
    self += self;
    EXPECT_EQ(Lengths(self), (std::vector<int32_t>{2, 2, 2, 2}));
}

TEST(StyledStringTest, PlainInOwnCodePagesKeepsOnlyTheSets)
{
    const FormatRun boldArial(FormatRun::kBold, 12, "Arial", 0);
    const FormatRun central(FormatRun::kItalic, 0, "", 0, 238);
    const FormatRun centralPlain(0, 0, "", 0, 238);
    const FormatRun chinese(0, 10, "SimSun", 0, 134);
    const CStyledString plain = PlainInOwnCodePages(Make(
        {{"ab", boldArial}, {"\xA3\xF3", central}, {"d", centralPlain}, {"\xCD\xF5", chinese}}));
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(plain.GetText(), "ab\xA3\xF3"
                               "d\xCD\xF5");
    // Without italic the central run equals the plain one after it, so 2 and 1 merge into 3. The
    // first and last runs differ from it in their set and stay separate.
    ASSERT_EQ(Lengths(plain), (std::vector<int32_t>{2, 3, 2}));
    EXPECT_TRUE(plain.GetRuns()[0].IsPlain());
    EXPECT_TRUE(plain.GetRuns()[1].IsSameFormat(centralPlain));
    EXPECT_EQ(plain.GetRuns()[2].charSet, 134);
    EXPECT_EQ(plain.GetRuns()[2].GetFaceName(), "");
    EXPECT_EQ(plain.GetRuns()[2].pointSize, 0);
    // Runs that claim more than the text, or less, still cover it exactly.
    CStyledString odd = Make({{"xyz", central}});
    // A run of 2 over three bytes leaves one byte over, which gets a run of its own. A run of 9 is
    // cut to 3.
    odd.Runs()[0].length = 2;
    EXPECT_EQ(Lengths(PlainInOwnCodePages(odd)), (std::vector<int32_t>{2, 1}));
    odd.Runs()[0].length = 9;
    EXPECT_EQ(Lengths(PlainInOwnCodePages(odd)), (std::vector<int32_t>{3}));
    EXPECT_TRUE(PlainInOwnCodePages(CStyledString()).IsEmpty());
}

TEST(StyledStringTest, MidLeftRightCutRuns)
{
    const CStyledString s = Make({{"abc", kPlainRun}, {"def", kBoldRun}, {"gh", kItalicRun}});
    struct Case {
        CStyledString got;
        std::string text;
        std::vector<int32_t> lengths;
    };
    // A negative start counts as 0 without shortening the count, so Mid(-5, 2) gives "ab", and a
    // count past the end stops at the end. Mid(2, 3) takes c from the plain run and de from the
    // bold one, hence lengths 1 and 2. Runs outside the range disappear rather than staying with
    // length 0.
    const Case cases[] = {
        {s.Mid(2, 3), "cde", {1, 2}},
        {s.Mid(3, 3), "def", {3}},
        {s.Mid(4, 100), "efgh", {2, 2}},
        {s.Mid(8, 2), "", {}},
        {s.Mid(-5, 2), "ab", {2}},
        {s.Left(4), "abcd", {3, 1}},
        {s.Left(0), "", {}},
        {s.Right(3), "fgh", {1, 2}},
        {s.Right(50), "abcdefgh", {3, 3, 2}},
        {CStyledString().Mid(0, 4), "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.GetText(), c.text);
        EXPECT_EQ(Lengths(c.got), c.lengths) << c.text;
    }
    EXPECT_TRUE(s.Mid(3, 3).GetRuns()[0].IsSameFormat(kBoldRun));

    // AssignMid gives what Mid gives, whatever the target held before.
    CStyledString reused =
        Make({{"0123456789", kItalicRun}, {"x", kBoldRun}, {"y", kPlainRun}, {"z", kBoldRun}});
    const std::pair<int, int> ranges[] = {{2, 3}, {3, 3},  {0, 8}, {4, 100},
                                          {8, 2}, {-5, 2}, {1, 0}, {7, 1}};
    // The target starts with four runs, more than any of these results has, and is reused from
    // range to range, so text or runs left over from an earlier call would show up.
    for (const auto& [start, count] : ranges) {
        reused.AssignMid(s, start, count);
        EXPECT_EQ(reused, s.Mid(start, count)) << start << "," << count;
    }
    reused.AssignMid(s, 0, 8);
    // Source and target are the same object, so the cut must not overwrite bytes or runs that it
    // still has to read.
    reused.AssignMid(reused, 2, 3);
    EXPECT_EQ(reused, s.Mid(2, 3));
}

TEST(StyledStringTest, ReplaceRangeAdjustsRuns)
{
    struct Case {
        // Byte offsets into the text; the byte at end is not replaced, and equal values mean a
        // pure insertion.
        int start, end;
        std::string bytes;
        std::string text;
        std::vector<int32_t> lengths;
    };
    // "abc" plain, "def" bold, "gh" italic
    const Case cases[] = {
        {1, 2, "XYZ", "aXYZcdefgh", {5, 3, 2}},
        {1, 7, "", "ah", {1, 1}},     // removes into the third run
        {2, 6, "Q", "abQgh", {3, 2}}, // the whole bold run goes
        {3, 3, "++", "abc++defgh", {3, 5, 2}},
        {8, 8, "!", "abcdefgh!", {3, 3, 3}}, // at the very end the last run grows
        {0, 8, "", "", {0}},
    };
    // New bytes join the run that contains start: at 3, where plain ends and bold begins, they
    // make bold 5 long. For 2 to 6, plain keeps ab and gains Q, which gives 3, while bold loses
    // all its bytes and is removed. Emptying the string this way keeps one run of length 0, unlike
    // assigning an empty text.
    for (const Case& c : cases) {
        CStyledString s = Make({{"abc", kPlainRun}, {"def", kBoldRun}, {"gh", kItalicRun}});
        s.ReplaceRange(c.start, c.end, c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(s.GetText(), c.text);
        EXPECT_EQ(Lengths(s), c.lengths) << c.text;
    }
    CStyledString empty;
    // There is no run to extend in an empty string, so the insertion has to create one.
    empty.ReplaceRange(0, 0, "ab", 2);
    EXPECT_EQ(Lengths(empty), (std::vector<int32_t>{2}));
}

TEST(StyledStringTest, AppendOperations)
{
    CStyledString s;
    s.AppendStyledChar('a', FormatRun::kBold);
    s.AppendStyledChar('b', FormatRun::kBold);
    s.AppendStyledChar('c', 0);
    // No format is given here, so the character extends the last run, as the text after it does:
    // c, d and ef make the 4.
    s.AppendChar('d');
    s.AppendText("ef");
    s.AppendText("");
    // The count argument sets the length and the 99 in the run is ignored. The next append has the
    // same format and merges, for 2 + 1 = 3, while a count of 0 adds no run.
    s.AppendRun("gh", 2, Sized(kItalicRun, 99));
    s.AppendRun("i", 1, kItalicRun);
    s.AppendRun("zz", 0, kBoldRun);
    EXPECT_EQ(s.GetText(), "abcdefghi");
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{2, 4, 3}));
    EXPECT_EQ(s.GetRuns()[0].styleBits, FormatRun::kBold);

    CStyledString faced = Make({{"x", FormatRun(0, 12, "Arial", 0)}});
    // Only the style bits come from the argument; face and size are taken over from the run
    // before.
    faced.AppendStyledChar('y', FormatRun::kItalic);
    ASSERT_EQ(faced.GetRuns().GetSize(), 2);
    EXPECT_EQ(faced.GetRuns()[1].GetFaceName(), "Arial");
    EXPECT_EQ(faced.GetRuns()[1].pointSize, 12);
}

TEST(StyledStringTest, TrimRightAndReplaceAll)
{
    CStyledString s = Make({{"a", kPlainRun}, {"b  ", kBoldRun}});
    s.TrimRight(" ");
    EXPECT_EQ(s.GetText(), "ab");
    EXPECT_EQ(Lengths(s), (std::vector<int32_t>{1, 1}));

    CStyledString plain("a^tb");
    ReplaceAllStyled(plain, "^t", "\t");
    EXPECT_EQ(plain.GetText(), "a\tb");
    EXPECT_EQ(Lengths(plain), (std::vector<int32_t>{3}));

    CStyledString bold = Make({{"a^tb", kBoldRun}});
    // The replacement goes in as plain text, which splits the bold run into three of length 1. In
    // the plain string above it merges with its neighbours into a single run of 3.
    ReplaceAllStyled(bold, "^t", "\t");
    EXPECT_EQ(bold.GetText(), "a\tb");
    EXPECT_EQ(Lengths(bold), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_TRUE(bold.GetRuns()[1].IsPlain());

    CStyledString grow("aaa");
    ReplaceAllStyled(grow, "a", "aa"); // resumes after each replacement
    EXPECT_EQ(grow.GetText(), "aaaaaa");
    ReplaceAllStyled(grow, "", "x"); // an empty search does nothing
    EXPECT_EQ(grow.GetText(), "aaaaaa");
    // Three removals empty the string, and this time no run of length 0 may stay behind.
    ReplaceAllStyled(grow, "aa", "");
    EXPECT_EQ(grow.GetText(), "");
    EXPECT_EQ(grow.GetRuns().GetSize(), 0);
}

TEST(StyledStringTest, MacintoshRunsAreTranslatedAndCut)
{
    const FormatRun macTimes(FormatRun::kItalic, 10, "Times", 0, 0, FormatRun::kSourceMacintosh);
    CStyledString s = Make({{"\x80\xB9\x41", macTimes}});
    // The middle byte 0xB9 becomes 0x70 in the Symbol font, so one run is cut into three. The
    // pieces differ in face and set but keep the italic style and the size of 10.
    s.ConvertMacintoshRuns(1, 0, MacRomanToWindowsTable);
    EXPECT_EQ(s.GetText(), "\xC4\x70\x41");
    ASSERT_EQ(s.GetRuns().GetSize(), 3);
    const char* faces[] = {"Times", "Symbol", "Times"};
    const uint8_t charSets[] = {0, 2, 0};
    for (int i = 0; i < 3; ++i) {
        const FormatRun& run = s.GetRuns()[i];
        EXPECT_EQ(run.length, 1);
        EXPECT_EQ(run.GetFaceName(), faces[i]);
        EXPECT_EQ(run.charSet, charSets[i]);
        EXPECT_EQ(run.sourceSet, 0);
        EXPECT_EQ(run.styleBits, FormatRun::kItalic);
        EXPECT_EQ(run.pointSize, 10);
    }

    // Bytes without a Windows counterpart stay Macintosh; a Symbol run is only relabelled.
    CStyledString mixed = Make({{"\xDE\xDF", Sized(macTimes, 0)},
                                {"\xB9", FormatRun(0, 0, "symbol", 0, 0, 1)},
                                {"\xDB", FormatRun(0, 0, "", 0, 0, 1)}});
    // The face is written "symbol" in lower case, so this match ignores case. Its byte 0xB9 stays
    // as it is, although the same byte under Times became 0x70 above. The last byte, 0xDB, is
    // translated to 0xA4.
    mixed.ConvertMacintoshRuns(1, 0, MacRomanToWindowsTable);
    EXPECT_EQ(mixed.GetText(), "\xDE\xDF\xB9\xA4");
    ASSERT_EQ(mixed.GetRuns().GetSize(), 3);
    EXPECT_EQ(mixed.GetRuns()[0].sourceSet, 1);
    EXPECT_EQ(mixed.GetRuns()[0].length, 2);
    EXPECT_EQ(mixed.GetRuns()[1].charSet, 2);
    EXPECT_EQ(mixed.GetRuns()[1].sourceSet, 0);
    EXPECT_EQ(mixed.GetRuns()[2].sourceSet, 0);
}

TEST(StyledStringTest, MacRomanTableMatchesWindows1252)
{
    struct Case {
        uint8_t mac, code, byte;
    };
    // Code 0 gives a byte for the run's own face, code 2 a byte in Symbol, and code 1 marks a byte
    // that stays Macintosh and repeats the input. So 0xAD becomes 0xB9 in Symbol, while 0xF0 stays
    // 0xF0.
    const Case cases[] = {
        {0x41, 0, 0x41}, {0x80, 0, 0xC4}, {0xA5, 0, 0x95}, {0xC9, 0, 0x85},
        {0xD2, 0, 0x93}, {0xDB, 0, 0xA4}, {0xF6, 0, 0x88}, {0xAD, 2, 0xB9},
        {0xC6, 2, 0x44}, {0xD7, 2, 0xE0}, {0xF0, 1, 0xF0}, {0xFF, 1, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacRomanToWindowsTable[c.mac].code, c.code) << int(c.mac);
        EXPECT_EQ(MacRomanToWindowsTable[c.mac].byte, c.byte) << int(c.mac);
    }
    // The cases above sample twelve entries; these totals also notice an entry elsewhere that
    // moves into or out of either group.
    int symbols = 0, kept = 0;
    for (const MacCharEntry& e : MacRomanToWindowsTable) {
        symbols += e.code == kMacCodeSymbol;
        kept += e.code == kMacCodeMacintosh;
    }
    EXPECT_EQ(symbols, 14);
    EXPECT_EQ(kept, 11);
}

TEST(StyledStringTest, NormalizeCharsetsAsksTheResolver)
{
    struct Case {
        FormatRun run;
        std::string face;
        uint8_t charSet;
    };
    // Sets 0 and 1 both leave the choice to the resolver: Wingdings goes from 0 to 2, and Arial CE
    // from 1 to 238 while losing its suffix. Set 204 counts as chosen, so there even the face
    // keeps its suffix.
    const Case cases[] = {
        {FormatRun(0, 0, "", 1, 1), "", 0}, // default becomes ANSI
        {FormatRun(0, 0, "Wingdings", 1, 0), "Wingdings", 2},
        {FormatRun(0, 0, "Arial CE", 1, 1), "Arial", 238}, // renamed to its family
        {FormatRun(0, 0, "Unknown Face", 1, 0), "Unknown Face", 0},
        {FormatRun(0, 0, "Arial CE", 1, 204), "Arial CE", 204}, // a set already chosen stays
    };
    for (const Case& c : cases) {
        CStyledString s = Make({{"x", c.run}});
        s.NormalizeCharsets();
        EXPECT_EQ(s.GetRuns()[0].GetFaceName(), c.face);
        EXPECT_EQ(s.GetRuns()[0].charSet, c.charSet) << c.face;
    }

    // Only the family name lookup is replaced; the character set still comes from the base class.
    struct NoFamily : FixedFontCharsetResolver {
        std::optional<std::string> GetFontFamilyName(const std::string&, uint8_t) const override
        {
            return {};
        }
    } noFamily;
    // The slot now points to a local object, so the default resolver must be installed again
    // before the test returns. That happens ahead of the checks, which keeps the other tests
    // unaffected by their outcome.
    FontCharsetsSlot().Install(&noFamily);
    CStyledString s = Make({{"x", FormatRun(0, 0, "Arial Cyr", 1)}});
    s.NormalizeCharsets();
    FontCharsetsSlot().Install(FoundationHeadlessServices().fontCharsets);
    // Without a family name the face is cleared, but the set found for it, 204, is kept.
    EXPECT_EQ(s.GetRuns()[0].GetFaceName(), "");
    EXPECT_EQ(s.GetRuns()[0].charSet, 204);
}

TEST(StyledStringTest, NormalizeCharsetsGivesTheFinalFormAtOnce)
{
    // Macintosh runs with script-suffixed faces became Windows runs whose face was resolved
    // only on the next load, so a record's bytes changed between two saves.
    struct Case {
        FormatRun run;
        std::string face;
        uint8_t charSet;
    };
    const Case cases[] = {
        {FormatRun(0, 12, "Arial CE", 1, 0, FormatRun::kSourceMacintosh), "Arial", 238},
        {FormatRun(0, 0, "Sl Cyr", 1, 0, FormatRun::kSourceMacintosh), "Sl", 204},
        {FormatRun(0, 0, "Symbol", 1, 1, FormatRun::kSourceMacintosh), "Symbol", 2},
        {FormatRun(0, 0, "Arial CE", 1, 1), "Arial", 238},
    };
    for (const Case& c : cases) {
        // The second byte lies above ASCII, where Macintosh and Windows text differ, so converting
        // a run twice can show up as a changed text.
        CStyledString once = Make({{"a\x8e", c.run}});
        once.NormalizeCharsets();
        CStyledString twice = once;
        twice.NormalizeCharsets();
        EXPECT_EQ(once.GetRuns()[0].GetFaceName(), c.face);
        EXPECT_EQ(once.GetRuns()[0].charSet, c.charSet) << c.face;
        EXPECT_EQ(twice.GetText(), once.GetText()) << c.face;
        // The sizes must agree before the loop uses one index for both arrays.
        ASSERT_EQ(twice.GetRuns().GetSize(), once.GetRuns().GetSize()) << c.face;
        for (int i = 0; i < once.GetRuns().GetSize(); ++i) {
            EXPECT_TRUE(twice.GetRuns()[i].IsSameFormat(once.GetRuns()[i])) << c.face;
            EXPECT_EQ(twice.GetRuns()[i].length, once.GetRuns()[i].length) << c.face;
        }
    }
}

TEST(FormatRunArrayTest, SizingAndInsertion)
{
    FormatRunArray runs;
    // Setting index 2 of an empty array grows it to three, with plain runs of length 0 in the gap.
    runs.SetAtGrow(2, Sized(kBoldRun, 5));
    ASSERT_EQ(runs.GetSize(), 3);
    EXPECT_TRUE(runs[0].IsPlain());
    EXPECT_EQ(runs[0].length, 0);
    // Two copies go in at index 1, so the bold run of length 5 moves from index 2 to 4.
    runs.InsertAt(1, Sized(kItalicRun, 7), 2);
    EXPECT_EQ(runs.GetSize(), 5);
    EXPECT_EQ(runs[2].length, 7);
    EXPECT_EQ(runs[4].length, 5);
    runs.InsertAt(7, Sized(kItalicRun, 1)); // past the end: zero-filled runs between
    EXPECT_EQ(runs.GetSize(), 8);
    EXPECT_EQ(runs[6].length, 0);
    FormatRunArray copy = runs;
    // The array is inserted into itself, taking 8 runs to 16, so the source must stay readable
    // while the target grows.
    runs.InsertArrayAt(0, runs);
    EXPECT_EQ(runs.GetSize(), 16);
    EXPECT_TRUE(runs.Extract(0, 100).IsEqual(runs.Extract(0, 100)));
    EXPECT_FALSE(runs.IsEqual(copy));
    runs.SetSize(0);
    EXPECT_TRUE(runs.IsEmpty());
}

} // namespace
} // namespace qx
