// The window-free rules of the styled-text control: style toggles, shortcut keys, face
// suffixes, find and replace, and the exchange's escapes and numbers.
#include <gtest/gtest.h>

#include "foundation/styled_text/find_text.h"
#include "foundation/styled_text/font_scripts.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/styled_text/symbol_grid.h"
#include "foundation/tasks/progress.h"

namespace qx {
namespace {

using namespace EngineStyle;

// The change is worked out from the selection's state and the request together: `current` holds
// the bits that are set, `uniform` the bits that are the same throughout the selection, and `mask`
// the bits the request may touch.
TEST(StyleBitsTest, ToggleRuleOverSelections)
{
    // `applied` need not equal `mask`: the plain row leaves out bits 20 and 21, and choosing entry
    // 15 adds bit 16 so that the old entry is cleared with it.
    struct Case {
        const char* what;
        uint32_t current, uniform, bits, mask;
        uint32_t values, applied;
    };
    // In the first row bold is missing from `uniform`, so the request sets it; in the third row it
    // is there, so the same request turns it off.
    const Case cases[] = {
        // Ctrl+B: the filter asks for bold unless it is set throughout.
        {"partly bold gets bold", kBold, kItalic, kBold, kBold, kBold, kBold},
        {"bold throughout gets plain", kBold, kAll, 0, kBold, 0, kBold},
        {"a requested bit set throughout is cleared", kBold, kAll, kBold, kBold, 0, kBold},
        {"plain", kBold | kSuperscript, kAll, 0, kAll, 0, kAll & ~(1u << 20 | 1u << 21)},
        {"subscript over superscript", kSuperscript, kAll, kSubscript, kSuperscript | kSubscript,
         kSubscript, kSuperscript | kSubscript},
        {"entry 16 gives way to 15", 1u << 16, kAll, 1u << 15, 1u << 15, 1u << 15,
         1u << 15 | 1u << 16},
    };
    for (const Case& c : cases) {
        const StyleChange change = ComputeStyleChange(c.current, c.uniform, c.bits, c.mask);
        // Value bits outside the returned mask are cut off before comparing, as they take no part
        // in the change; the mask itself must match exactly.
        EXPECT_EQ(change.values & change.mask, c.values) << c.what;
        EXPECT_EQ(change.mask, c.applied) << c.what;
    }
    // Bold set throughout requests 0, while bold set only in part requests bold, so a mixed
    // selection becomes bold first.
    EXPECT_EQ(ToggleRequest(kBold, kBold, kBold), 0u);
    EXPECT_EQ(ToggleRequest(kBold, kBold, 0), kBold);
    EXPECT_EQ(ToggleRequest(kSubscript, kSuperscript, kAll), kSubscript);
}

TEST(StyleBitsTest, BitMappingsBetweenRunsSinksAndTheControl)
{
    EXPECT_EQ(RunBitsToEngine(0x0307), kBold | kItalic | kUnderline | kSuperscript | kSubscript);
    // 0x8000 has no counterpart among the run's styles and must drop out instead of reaching the
    // stored bits.
    EXPECT_EQ(EngineBitsToRun(kBold | kSubscript | 0x8000), 0x0201);
    // Three sink bits come in and two styles come out: the third must not turn up as some other
    // engine style.
    EXPECT_EQ(SinkBitsToEngine(0x01 | 0x20 | 0x08), kBold | kSuperscript);
    EXPECT_EQ(SinkBitsToEngine(0x40), kSubscript);
}

// The rows accept Ctrl without Alt, and Shift only with the superscript keys; the other
// combinations give kNone and bit 0.
TEST(StyleBitsTest, ShortcutKeys)
{
    struct Case {
        int key;
        bool ctrl, alt, shift;
        ShortcutAction action;
        uint32_t bit;
    };
    // Superscript is listed under two key codes, since Shift with the equals key may arrive as '='
    // or as '+'.
    const Case cases[] = {
        {'A', true, false, false, ShortcutAction::kSelectAll, 0},
        {'Z', true, false, false, ShortcutAction::kUndo, 0},
        {'T', true, false, false, ShortcutAction::kPlain, 0},
        {'B', true, false, false, ShortcutAction::kToggleStyle, kBold},
        {'U', true, false, false, ShortcutAction::kToggleStyle, kUnderline},
        {'=', true, false, false, ShortcutAction::kToggleStyle, kSubscript},
        {'=', true, false, true, ShortcutAction::kToggleStyle, kSuperscript},
        {'+', true, false, true, ShortcutAction::kToggleStyle, kSuperscript},
        {'B', true, false, true, ShortcutAction::kNone, 0},
        {'B', true, true, false, ShortcutAction::kNone, 0},
        {'B', false, false, false, ShortcutAction::kNone, 0},
        {'Q', true, false, false, ShortcutAction::kNone, 0},
    };
    for (const Case& c : cases) {
        const ShortcutDecision d = DecideStyledTextShortcut(c.key, c.ctrl, c.alt, c.shift);
        EXPECT_EQ(d.action, c.action) << char(c.key) << c.shift;
        EXPECT_EQ(d.bit, c.bit) << char(c.key);
    }
    // The mask names both script bits although one is requested. Passed to ComputeStyleChange, it
    // clears superscript while setting subscript, as in the subscript row of the toggle test.
    EXPECT_EQ(DecideStyledTextShortcut('=', true, false, false).mask, kSuperscript | kSubscript);
}

TEST(FontScriptsTest, SuffixesAndCharsets)
{
    std::string face;
    uint8_t charSet = 0;
    // The charset comes from the suffix that is cut off, not from the family name; the return
    // value says whether there was one.
    EXPECT_TRUE(GetPlainFace(face, "Arial CE", &charSet));
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(charSet, 238);
    EXPECT_TRUE(GetPlainFace(face, "David (Hebrew)", &charSet));
    EXPECT_EQ(face, "David");
    EXPECT_EQ(charSet, 177);
    // Without a suffix the result is false, yet `face` still receives the full name. The charset
    // pointer may be left out.
    EXPECT_FALSE(GetPlainFace(face, "Times New Roman"));
    EXPECT_EQ(face, "Times New Roman");
    // A name made of the suffix letters alone is kept whole, as cutting it would leave an empty
    // face.
    EXPECT_FALSE(GetPlainFace(face, "CE"));
    EXPECT_EQ(face, "CE");

    std::string name;
    EXPECT_FALSE(GetScriptFace(name, "Arial", 0));
    EXPECT_FALSE(GetScriptFace(name, "Arial", 238));
    // Charset 1 is the Windows default charset and fits even an unknown face. Charset 2 is for
    // symbol fonts, and the split works both ways: Arial refuses 2 and Symbol refuses 0.
    EXPECT_TRUE(FaceHasCharset("Anything", 1));
    EXPECT_TRUE(FaceHasCharset("Symbol", 2));
    EXPECT_FALSE(FaceHasCharset("Arial", 2));
    EXPECT_FALSE(FaceHasCharset("Symbol", 0));

    EXPECT_EQ(CharsetFromCodePageBits(1u << 8), 163);
    EXPECT_EQ(CharsetFromCodePageBits(1u << 16), 222);
    // With bits 1 and 2 both set, the lower one decides.
    EXPECT_EQ(CharsetFromCodePageBits(1u << 2 | 1u << 1), 238);
    EXPECT_EQ(CharsetFromCodePageBits(1u << 31), 2);
    EXPECT_FALSE(CharsetFromCodePageBits(1u << 9).has_value());
    // 77 is a marker: when no keyboard charset is found, the argument must keep what it held.
    uint8_t keyboard = 77;
    EXPECT_FALSE(GetKeyboardCharset(keyboard));
    EXPECT_EQ(keyboard, 77);
}

// Takes the place of the control during a replace. It edits nothing and records the calls in
// order, so a test can compare them with the text that ReplaceAllInText changes itself.
class RecordingTarget : public ReplaceTarget {
public:
    void ReplaceRange(int start, int end, std::u32string_view text) override
    {
        // The text is copied because a view owns nothing and may dangle once the call returns.
        calls.push_back({start, end, std::u32string(text)});
    }
    struct Call {
        int start, end;
        std::u32string text;
    };
    std::vector<Call> calls;
};

TEST(FindTextTest, EscapesAndSearchDirections)
{
    // An unknown pair such as ^x and a lone ^ at the end stay as typed.
    EXPECT_EQ(ExpandFindEscapes(U"a^tb^lc^pd^x^"), U"a\tb\nc\rd^x^");
    // The first ^ forms no known pair with the second, so it is copied alone, and the second pairs
    // with the first p.
    EXPECT_EQ(ExpandFindEscapes(U"^^pp"), U"^\rp");

    // Positions to trace by: tab at 3, "Two" at 4, "two" at 8, carriage return at 11, last "two"
    // at 12.
    const std::u32string text = U"one\tTwo two\rtwo";
    EXPECT_EQ(FindInText(text, ExpandFindEscapes(U"^t"), 0, true, false), 3);
    EXPECT_EQ(FindInText(text, U"two", 0, true, false), 4);
    EXPECT_EQ(FindInText(text, U"two", 0, true, true), 8);
    EXPECT_EQ(FindInText(text, U"two", 7, true, true), 8);
    // Backwards, a match must end before the start: repeating walks backwards.
    EXPECT_EQ(FindInText(text, U"two", 12, false, false), 8);
    // The match at 8 ends at 11, past the start, so the one from 4 to 7 is taken.
    EXPECT_EQ(FindInText(text, U"two", 8, false, false), 4);
    EXPECT_EQ(FindInText(text, U"two", 4, false, false), -1);
    // An empty needle would match at any position without moving on, so it counts as not found.
    EXPECT_EQ(FindInText(text, U"", 0, true, false), -1);
    EXPECT_EQ(FindInText(text, U"zzz", 0, true, false), -1);
    EXPECT_TRUE(TextMatches(U"TWO", U"two", false));
    EXPECT_FALSE(TextMatches(U"TWO", U"two", true));
    EXPECT_FALSE(TextMatches(U"", U"", false));
}

TEST(FindTextTest, ReplaceAllResumesAfterTheReplacementAndStops)
{
    struct Case {
        std::u32string text, find, replace;
        std::u32string result;
        int count;
    };
    const Case cases[] = {
        {U"a\rb\rc", ExpandFindEscapes(U"^p"), ExpandFindEscapes(U"^l"), U"a\nb\nc", 2},
        {U"aXa", U"a", U"aa", U"aaXaa", 2}, // the replacement holds the needle: no loop
        {U"abc", U"", U"x", U"abc", 0},
        {U"ABab", U"ab", U"-", U"--", 2},
    };
    for (const Case& c : cases) {
        std::u32string text = c.text;
        RecordingTarget target;
        // For "aXa" the first a becomes "aa", the search goes on at 2 and finds the next a at 3:
        // two replacements. Starting again from 0 would never end.
        EXPECT_EQ(ReplaceAllInText(text, c.find, c.replace, false, target, nullptr), c.count);
        EXPECT_EQ(text, c.result);
        // One call per replacement keeps the target in step with the text.
        EXPECT_EQ(static_cast<int>(target.calls.size()), c.count);
    }

    // Stop after two replacements keeps them.
    std::u32string text = U"x x x x";
    RecordingTarget target;
    // Returning false asks for a stop. The third call does so before a third replacement is made,
    // hence the count of 2.
    class StopAfter : public ProgressReporter {
    public:
        bool UpdateProgress(int32_t) override { return ++calls <= 2; }
        int calls = 0;
    } stopper;
    EXPECT_EQ(ReplaceAllInText(text, U"x", U"yy", true, target, &stopper), 2);
    EXPECT_EQ(text, U"yy yy x x");
    ASSERT_EQ(target.calls.size(), 2u);
    // Positions refer to the text as already changed: the second x was at 2 and moved to 3 when
    // the first became "yy".
    EXPECT_EQ(target.calls[1].start, 3);
}

TEST(StyledExchangeTest, DefaultsEscapesAndNumbers)
{
    // The default font is shared state, so the reset below has to follow these changes. A long
    // name is cut to 31 characters, and size 0 selects 8 points.
    SetStyledTextDefaultFont("Times New Roman With A Very Long Family Name", 0);
    EXPECT_EQ(GetStyledTextDefaultFace().size(), 31u);
    EXPECT_EQ(GetStyledTextDefaultPointSize(), 8);
    SetStyledTextDefaultFont(nullptr, 10);
    EXPECT_EQ(GetStyledTextDefaultFace(), "MS Sans Serif");
    EXPECT_EQ(GetStyledTextDefaultPointSize(), 10);
    ResetStyledTextDefaultFont();
    EXPECT_EQ(GetStyledTextDefaultPointSize(), 8);

    CStyledString s;
    s.AppendRun("a\tb", 3, FormatRun(FormatRun::kBold, 0, "", 3));
    s.AppendRun("\r", 1, FormatRun());
    CStyledString escaped = s;
    // Escaping splits the bold run, because the escapes are plain: bold "a", plain "^t", bold "b"
    // and plain "^p" make four runs.
    EscapeLineBreaks(escaped);
    EXPECT_EQ(escaped.GetText(), "a^tb^p");
    ASSERT_EQ(escaped.GetRuns().GetSize(), 4);
    EXPECT_TRUE(escaped.GetRuns()[1].IsPlain());
    UnescapeLineBreaks(escaped);
    EXPECT_EQ(escaped.GetText(), s.GetText());

    EXPECT_EQ(ParseLeadingNumber("7abc"), 7u);
    EXPECT_EQ(ParseLeadingNumber("  42"), 42u);
    EXPECT_EQ(ParseLeadingNumber("abc"), 0u);
    // A number too large for 32 bits stops at the highest value instead of wrapping round.
    EXPECT_EQ(ParseLeadingNumber("99999999999999"), 4294967295u);
    const FormatRun bold(FormatRun::kBold, 0, "", 0);
    const CStyledString twelve = MakeStyledNumber(12, bold);
    EXPECT_EQ(twelve.GetText(), "12");
    ASSERT_EQ(twelve.GetRuns().GetSize(), 1);
    EXPECT_EQ(twelve.GetRuns()[0].styleBits, FormatRun::kBold);
    // An empty string has no run to take a format from, so a format of length 0 comes back.
    EXPECT_EQ(StyledNumberFormat(CStyledString()).length, 0);
    EXPECT_EQ(StyledNumberFormat(twelve).styleBits, FormatRun::kBold);
}

} // namespace
} // namespace qx

namespace qx {
namespace {

TEST(SymbolGridTest, CellsCodesAndSubsets)
{
    // The code is 32 + 28 * row + column, so row 1 starts at 60 and the last cell is 32 + 196 + 27
    // = 255.
    EXPECT_EQ(SymbolGridCode(0, 0), 32);
    EXPECT_EQ(SymbolGridCode(1, 0), 60); // "<"
    EXPECT_EQ(SymbolGridCode(7, 27), 255);
    EXPECT_EQ(SymbolGridCharacter("Symbol", 2, 0x70), U'π');
    // 0 stands for "no character", so a caller must test for it before drawing or inserting.
    EXPECT_EQ(SymbolGridCharacter("Arial", 0, 0x81), 0u); // undefined in Windows-1252
    EXPECT_EQ(SymbolGridCharacter("Arial", 0, 0xE9), U'é');
    EXPECT_EQ(SymbolGridCharacter("Arial", 161, 0xE1), U'α');
    // This face's codes go to the private use area, at 0xF000 plus the code.
    EXPECT_EQ(SymbolGridCharacter("Wingdings", 2, 0x4A), 0xF04Au);
    EXPECT_EQ(SymbolGridCharacter("Arial", 0, 31), 0u);
    EXPECT_EQ(SymbolGridCharacter("Arial", 0, 127), 0u);

    const std::vector<SymbolSubset> symbol = SymbolSubsetsForFace("Symbol");
    ASSERT_EQ(symbol.size(), 1u);
    EXPECT_EQ(symbol[0].charSet, 2);
    const std::vector<SymbolSubset> text = SymbolSubsetsForFace("DejaVu Sans");
    // The size is asserted first because the lines below index the list; the order counts too,
    // with Western in front.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0].name, "Western");
    EXPECT_EQ(text[1].charSet, 238);
}

} // namespace
} // namespace qx
