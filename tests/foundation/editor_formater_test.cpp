// The generic formater's tokenizer, block markers, member expressions and stubs, over a small
// test language: flags are shown one hex digit per character (0 plain, 1 keyword, 2 comment,
// 8 operator, a number 0x10 as 'n', a string 0x20 as 's').
#include <gtest/gtest.h>

#include "foundation/editor/generic_formater.h"

namespace qx {
namespace {

// A language with both kinds of comment, as the script languages configure them.
class TestLanguage : public CKxGenericFormater {
public:
    // Keywords are added in capitals, so with the default they match in whatever case they are
    // typed, while a case-sensitive instance accepts only capitals.
    explicit TestLanguage(bool caseSensitive = false)
    {
        SetCaseSensitive(caseSensitive);
        SetCommentPrefix("'");
        SetSecondCommentPrefix("REM");
        SetBlockComment("/*", "*/");
        SetStringDelimiters("\"");
        SetEscapeChar('\\');
        SetOperatorChars("+-*/=");
        AddKeywords("DIM IF THEN", kx_token::kKeyword);
        AddFunction("Abs", "Function Abs(Number)");
        SetSubHeaderFormat("Sub %s(%s)");
        SetFunctionHeaderFormat("Function %s(%s) %s");
        SetEventSubHeaderFormat("Sub %s_%s(%s)");
        SetEventFunctionHeaderFormat("Function %s_%s(%s)");
        SetSubFooter("End Sub");
        SetFunctionFooter("End Function");
    }
    // A fixed answer, enough to show where a function header takes its type name from.
    std::string GetTypeName(std::uint32_t) override { return "Long"; }
};

std::string Flags(CKxFormater& f, std::string_view text)
{
    std::u16string wide = KxWiden(text);
    // The fill value is one the tokenizer does not produce, so a character it failed to flag shows
    // up as '?'.
    std::vector<std::uint16_t> flags(wide.size(), 0xEEEE);
    f.Tokenize(wide.data(), static_cast<int>(wide.size()), flags.data());
    std::string out;
    for (std::uint16_t v : flags) {
        if (v == kx_token::kNumber)
            out += 'n';
        else if (v == kx_token::kString)
            out += 's';
        else if (v < 16)
            out += "0123456789abcdef"[v];
        else
            out += '?';
    }
    return out;
}

TEST(GenericFormater, TokenFlagsTable)
{
    // In 12-3 the minus is taken into the number, while in 1.2.3 the second dot ends it and stays
    // plain. REM opens a comment only as a whole word, so REMARK is an ordinary identifier.
    struct Case {
        const char* text;
        const char* flags;
    } cases[] = {
        {"x = 1 ' note\ny", "0080n022222200"},
        {"rem note", "22222222"},
        {"REMARK x", "00000000"},
        {"dim x", "11100"},
        {"/* a */", "2222222"},
        {"/* a", "2222"}, // an unclosed block comment runs to the end
        {"a /* b\nc */ d", "0022222222200"},
        {"\"ab\ncd", "sss000"},       // an unclosed string ends at its line
        {"\"a\\\"b\" x", "ssssss00"}, // an escaped delimiter does not close
        {"1.5e3 12-3 1.2.3", "nnnnn0nnnn0nnn0n"},
        {"a+b", "080"},
        {"\xe9t\xe9 dim", "0000111"},
    };
    TestLanguage f;
    for (const Case& c : cases)
        EXPECT_EQ(Flags(f, c.text), c.flags) << c.text;
}

TEST(GenericFormater, LongIdentifierIsNeverLookedUp)
{
    // Both words are in the keyword table, yet only the 511-character one is recognised. Longer
    // identifiers are skipped whole, not cut to a length that might match.
    TestLanguage f;
    f.AddKeyword(std::string(511, 'Y'), kx_token::kKeyword);
    f.AddKeyword(std::string(600, 'X'), kx_token::kKeyword);
    EXPECT_EQ(Flags(f, std::string(511, 'y')), std::string(511, '1'));
    EXPECT_EQ(Flags(f, std::string(600, 'x')), std::string(600, '0'));
}

TEST(GenericFormater, BytesAboveAsciiAreLettersNotSignExtended)
{
    // The literals below are split after the escape because a hex escape takes every hex digit
    // that follows, and the d of dim is one.
    TestLanguage f;
    // é (0xE9) is a letter: "édim" is one identifier, not "é" + keyword.
    EXPECT_EQ(Flags(f, "\xe9"
                       "dim"),
              "0000");
    // × (0xD7) is not a letter: it ends the word before the keyword.
    EXPECT_EQ(Flags(f, "\xd7"
                       "dim"),
              "0111");
}

TEST(GenericFormater, TokenizeWordsFillsOnlyPlainWords)
{
    TestLanguage f;
    std::u16string text = KxWiden("dim if x");
    // The first word is already flagged as a comment. It keeps its 2 although it is a keyword, and
    // only the unflagged "if" receives a 1. The result is the position reached, here the whole
    // length.
    std::vector<std::uint16_t> flags = {2, 2, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(f.TokenizeWords(text.data(), 8, flags.data()), 8);
    EXPECT_EQ(flags, (std::vector<std::uint16_t>{2, 2, 2, 0, 1, 1, 0, 0}));
}

TEST(GenericFormater, BlockMarkersSkipCommentsAndStrings)
{
    TestLanguage f;
    // The closers at 4 and 10 lie in a string and in a line comment, so they are not reported. The
    // opener at 0 does not hide what follows, because the scan only collects delimiters. Pairing
    // is a separate step, so the link field stays 0.
    std::u16string text = KxWiden("/* \"*/\" ' */\n*/ /*");
    KxBlockMarkerList markers;
    f.ScanBlockMarkers(text.data(), static_cast<int>(text.size()), markers);
    EXPECT_EQ(markers, (KxBlockMarkerList{{0, 2, 1, 0}, {13, 2, 0, 0}, {16, 2, 1, 0}}));

    // Without SetBlockComment there are no delimiters to look for, so the same text yields no
    // markers.
    CKxGenericFormater plain;
    markers.clear();
    plain.ScanBlockMarkers(text.data(), static_cast<int>(text.size()), markers);
    EXPECT_TRUE(markers.empty());
}

TEST(GenericFormater, MemberExpressions)
{
    TestLanguage f;
    // The caret may stand anywhere in the word: positions 12 and 14 give the same parts. A
    // trailing dot counts as found with an empty word, which is the state right after typing it. A
    // failed parse can still set wordStart, as the blank line does, so callers must go by the
    // return value.
    struct Case {
        const char* line;
        int position;
        bool found;
        const char* qualifier;
        const char* word;
        int qualifierStart;
        int wordStart;
    } cases[] = {
        {"x = obj.sub.Name", 14, true, "obj.sub", "Name", 4, 12},
        {"x = obj.sub.Name", 12, true, "obj.sub", "Name", 4, 12},
        {"obj.", 4, true, "obj", "", 0, 4},
        {"Name(1)", 2, true, "", "Name", -1, 0},
        {"' obj.Name", 9, false, "", "", -1, -1},
        {"   ", 1, false, "", "", -1, 1},
    };
    for (const Case& c : cases) {
        KxMemberExpression e;
        EXPECT_EQ(f.ParseMemberExpression(c.line, c.position, e), c.found) << c.line;
        EXPECT_EQ(e.qualifier, c.qualifier) << c.line;
        EXPECT_EQ(e.word, c.word) << c.line;
        EXPECT_EQ(e.qualifierStart, c.qualifierStart) << c.line;
        EXPECT_EQ(e.wordStart, c.wordStart) << c.line;
        EXPECT_EQ(e.reserved, -1);
    }
}

TEST(GenericFormater, StubsChooseSubFormsForVoid)
{
    TestLanguage f;
    EXPECT_EQ(f.FormatProcedureHeader("Main", "a, b", 0), "Sub Main(a, b)");
    EXPECT_EQ(f.FormatProcedureHeader("Main", "a", kVtVoid), "Sub Main(a)");
    // Only the low part of the type decides, so a flag in the higher bits does not turn a Sub into
    // a Function.
    EXPECT_EQ(f.FormatProcedureHeader("Main", "a", 0x10000 | kVtVoid), "Sub Main(a)");
    // Any type other than 0 and void selects the function form, whose third place is filled from
    // GetTypeName.
    EXPECT_EQ(f.FormatProcedureHeader("Count", "", 3), "Function Count() Long");
    EXPECT_EQ(f.FormatEventHandlerHeader("Button1", "Click", "", 0), "Sub Button1_Click()");
    EXPECT_EQ(f.FormatProcedureFooter("", "", 0), "End Sub");
    EXPECT_EQ(f.FormatProcedureFooter("", "", 3), "End Function");
    // Host texts are never read as formats.
    EXPECT_EQ(f.FormatProcedureHeader("%s%d", "%n", 0), "Sub %s%d(%n)");
}

// A language whose hook claims "#" directives at the start of a line and counts them.
class DirectiveLanguage : public TestLanguage {
public:
    // The tokenizer consults the hook only when it is enabled, so the override alone would have no
    // effect.
    DirectiveLanguage() { SetHookEnabled(true); }
    bool TokenizeHook(const KxChar* text, int length, const std::uint16_t*,
                      KxTokenizerState& state) override
    {
        // A null text marks the calls around the run. The first comes before any token with
        // atLineStart set, and the last comes after the text and supplies the result of Tokenize.
        // The text must not be read in either.
        if (!text) {
            calls += state.atLineStart ? "start " : "end ";
            return state.atLineStart ? false : state.state > 0;
        }
        // Returning false leaves the token to the normal rules, as happens for "#y" after a word.
        if (!state.atLineStart || text[state.position] != u'#')
            return false;
        // The claim stops before the line break, so the tokenizer still sees it and knows that a
        // new line begins.
        int end = state.position;
        while (end < length && !KxIsLineEnd(text[end]))
            ++end;
        // Moving the position claims everything up to it, and the flags set next apply to that
        // span.
        state.position = end;
        state.flags = 0x0400;
        ++state.state;
        return true;
    }
    std::string calls;
};

TEST(GenericFormater, HookClaimsTokensAndAnswersTheResult)
{
    DirectiveLanguage f;
    std::u16string text = KxWiden("#if x\n dim #y\n  #z");
    std::vector<std::uint16_t> flags(text.size());
    // Two directives were counted, but the result is the final call's yes or no, hence 1.
    EXPECT_EQ(f.Tokenize(text.data(), static_cast<int>(text.size()), flags.data()), 1);
    std::string shown;
    for (std::uint16_t v : flags)
        shown += v == 0x0400 ? 'd' : static_cast<char>('0' + v);
    // The "#z" is claimed although two blanks precede it, so leading blanks do not end the start
    // of a line.
    EXPECT_EQ(shown, "ddddd00111000000dd");
    EXPECT_EQ(f.calls, "start end ");
}

TEST(GenericFormater, PlainDefaultsAndFunctionTables)
{
    CKxGenericFormater plain;
    // A formater with nothing configured still recognises numbers; quotes and words stay plain.
    EXPECT_EQ(Flags(plain, "dim 'x \"s\" 12"), "00000000000nn");
    EXPECT_EQ(plain.FormatParameter("a", 3, true, 0, true), "a");
    EXPECT_EQ(plain.GetTypeName(3), "");
    std::string word = "dim";
    EXPECT_FALSE(plain.MatchKeywordCase(word, 1));

    TestLanguage f;
    EXPECT_EQ(f.GetFunctionSignature("aBS"), "Function Abs(Number)");
    EXPECT_EQ(f.GetFunctionSignature("nope"), "");
    std::vector<std::string> names;
    f.GetFunctionNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"Abs"});
    TestLanguage sensitive(true);
    EXPECT_EQ(Flags(sensitive, "dim DIM"), "0000111");
}

} // namespace
} // namespace qx
