// The VBScript and JScript formaters: their token flags, keyword case, type names, parameters,
// stubs and signatures. FormaterFlags are shown one letter per character: 0 plain, k keyword,
// c comment, o operator, n number, s string, C named constant, f built-in function.
#include <gtest/gtest.h>

#include "foundation/editor/script_formaters.h"

namespace qx {
namespace {

// Runs the two script formaters over short texts and compares what they return with tables.
// FormaterFlags turns the result of Tokenize into a string with one letter per character, so a
// table row can be read against its text column by column. The remaining tests call the lookups
// and formatting methods directly, and set VBScript, which ignores case and has function
// signatures, against JScript, which respects case and has none.
std::string FormaterFlags(CKxFormater& f, std::string_view text)
{
    std::u16string wide = KxWiden(text);
    // One flag word per wide character, all starting at 0, so a character that Tokenize leaves
    // untouched shows as plain.
    std::vector<std::uint16_t> flags(wide.size());
    f.Tokenize(wide.data(), static_cast<int>(wide.size()), flags.data());
    std::string out;
    for (std::uint16_t v : flags) {
        // The whole value is compared, not single bits, so a combination of flags ends in the
        // default branch.
        switch (v) {
        case 0:
            out += '0';
            break;
        case kx_token::kKeyword:
            out += 'k';
            break;
        case kx_token::kComment:
            out += 'c';
            break;
        case kx_token::kOperator:
            out += 'o';
            break;
        case kx_token::kNumber:
            out += 'n';
            break;
        case kx_token::kString:
            out += 's';
            break;
        case kx_token::kConstant:
            out += 'C';
            break;
        case kx_token::kFunction:
            out += 'f';
            break;
        default:
            // No table contains a question mark, so an unexpected value always fails the
            // comparison.
            out += '?';
        }
    }
    return out;
}

// The closing "&" of "&H1F&" belongs to the number, and "&h" is a number even without digits,
// while a lone "&" is an operator. An unclosed string stops at the line break: in the backslash
// case seven characters are flagged and the break and the "y" are plain. "rem" starts a comment
// only as a whole word, so "Remark" is plain.
TEST(ScriptFormaters, VBScriptFlags)
{
    struct Case {
        const char* text;
        const char* flags;
    } cases[] = {
        {"&H1F& x", "nnnnn00"},
        {"\"a\" & \"b\"", "sss0o0sss"},
        {"\"C:\\\" x\ny", "sssssss00"}, // a backslash before the quote escapes it
        {"rem x", "ccccc"},
        {"REM x", "ccccc"},
        {"Remark", "000000"},
        {"x ' note", "00cccccc"},
        {"mid DIM vbRed XOR String", "fff0kkk0CCCCC0ooo0ffffff"},
        {"a <= 1.5", "00oo0nnn"},
        {"&", "o"},
        {"&h", "nn"},
    };
    CKxVBScriptFormater vb;
    for (const Case& c : cases)
        EXPECT_EQ(FormaterFlags(vb, c.text), c.flags) << c.text;
}

// Keywords must match in case, so "Typeof" is plain. "0X" counts as a number without digits. Of
// the words with "@", "@cc_on" is known and "@x" is not. A block comment runs across the line
// break, which is flagged as well.
TEST(ScriptFormaters, JScriptFlags)
{
    struct Case {
        const char* text;
        const char* flags;
    } cases[] = {
        {"Typeof typeof", "0000000oooooo"},
        {"0x1F 0X", "nnnn0nn"},
        {"@cc_on @x", "kkkkkk000"},
        {"/* a\nb */ c", "ccccccccc00"},
        {"'a' // x", "0000cccc"},
        {"a!=b", "0oo0"},
        {"var x", "kkk00"},
    };
    CKxJScriptFormater js;
    for (const Case& c : cases)
        EXPECT_EQ(FormaterFlags(js, c.text), c.flags) << c.text;
}

TEST(ScriptFormaters, KeywordTablesAndSignatures)
{
    CKxVBScriptFormater vb;
    CKxJScriptFormater js;
    // The VBScript words are passed in upper case here, whereas the JScript lookup takes the word
    // exactly as written.
    EXPECT_EQ(vb.LookupKeyword(u"STRING"), kx_token::kFunction);
    EXPECT_EQ(vb.LookupKeyword(u"VBARRAY"), kx_token::kConstant);
    EXPECT_EQ(vb.LookupKeyword(u"BYVAL"), kx_token::kKeyword);
    EXPECT_EQ(js.LookupKeyword(u"typeof"), kx_token::kOperator);
    EXPECT_EQ(js.LookupKeyword(u"Typeof"), 0);
    EXPECT_EQ(js.LookupKeyword(u"@set"), kx_token::kKeyword);

    // The name is found in any case and comes back in the table's own spelling.
    EXPECT_EQ(vb.GetFunctionSignature("abs"), "Function Abs(Number)");
    EXPECT_EQ(vb.GetFunctionSignature("NOW"), "Function Now()");
    EXPECT_EQ(vb.GetFunctionSignature("Left"), "Function Left(String, Length As Long)");
    EXPECT_EQ(js.GetFunctionSignature("abs"), "");
    std::vector<std::string> names;
    vb.GetFunctionNames(names);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Abs");
    EXPECT_EQ(names.back(), "Year");
    // The vector still holds the VBScript names, so finding it empty shows that GetFunctionNames
    // clears its argument first.
    js.GetFunctionNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(vb.GetCommentPrefix(), "'");
    EXPECT_EQ(js.GetBlockCommentEnd(), "*/");
}

// Keywords and operators get a capital followed by small letters. A constant that starts with a
// small "vb" keeps it and has its third letter raised, so "vbred" becomes "vbRed". "VBRED" lacks
// that prefix and "vb" has no third letter, so both take the ordinary form. Functions and plain
// words stay as typed.
TEST(ScriptFormaters, MatchKeywordCase)
{
    struct Case {
        const char* word;
        std::uint16_t flags;
        const char* result;
        bool changed;
    } cases[] = {
        {"dim", kx_token::kKeyword, "Dim", true},
        {"DIM", kx_token::kKeyword, "Dim", true},
        {"Dim", kx_token::kKeyword, "Dim", false},
        {"XOR", kx_token::kOperator, "Xor", true},
        {"vbred", kx_token::kConstant, "vbRed", true},
        {"VBRED", kx_token::kConstant, "Vbred", true},
        {"vbRed", kx_token::kConstant, "vbRed", false},
        {"vb", kx_token::kConstant, "Vb", true},
        {"mid", kx_token::kFunction, "mid", false},
        {"x", 0, "x", false},
    };
    CKxVBScriptFormater vb;
    for (const Case& c : cases) {
        // MatchKeywordCase rewrites its argument in place and returns whether it changed anything,
        // so each case works on a copy.
        std::string word = c.word;
        EXPECT_EQ(vb.MatchKeywordCase(word, c.flags), c.changed) << c.word;
        EXPECT_EQ(word, c.result);
    }
    CKxJScriptFormater js;
    std::string word = "VAR";
    EXPECT_FALSE(js.MatchKeywordCase(word, kx_token::kKeyword));
}

TEST(ScriptFormaters, TypeNamesParametersAndStubs)
{
    CKxVBScriptFormater vb;
    // Several codes share one name, and codes without a name give "Unknown". 0x20003 gives the
    // same name as 3, so the high bits do not count.
    const std::pair<std::uint32_t, const char*> types[] = {
        {2, "Integer"},  {18, "Integer"}, {22, "Integer"}, {23, "Integer"},   {3, "Long"},
        {19, "Long"},    {4, "Single"},   {5, "Double"},   {8, "String"},     {30, "String"},
        {9, "Object"},   {13, "Object"},  {29, "Object"},  {11, "Boolean"},   {16, "Boolean"},
        {17, "Boolean"}, {12, "Variant"}, {7, "Unknown"},  {0x20003, "Long"}, {24, "Unknown"},
    };
    for (const auto& [type, name] : types)
        EXPECT_EQ(vb.GetTypeName(type), name) << type;

    EXPECT_EQ(vb.FormatParameter("a", 3, true, 0, true), "ByVal a As Long");
    EXPECT_EQ(vb.FormatParameter("a", 3, false, 0, false), "a");
    // From here on the type is written even with both flags false, but "ByVal" is still left out.
    vb.SetTypedParameters(true);
    EXPECT_EQ(vb.FormatParameter("a", 8, false, 0, false), "a As String");

    // A return type of 0 makes a Sub and another type a Function. The footer chooses its ending in
    // the same way, so it needs the type that was given to the header.
    EXPECT_EQ(vb.FormatProcedureHeader("Main", "a, b", 0), "Sub Main(a, b)");
    EXPECT_EQ(vb.FormatProcedureHeader("Count", "", 3), "Function Count() Long");
    EXPECT_EQ(vb.FormatEventHandlerHeader("Button1", "Click", "", 0), "Sub Button1_Click()");
    EXPECT_EQ(vb.FormatProcedureFooter("", "", 3), "End Function");
    CKxJScriptFormater js;
    // This header already contains the opening brace, while the JScript procedure header below
    // leaves it out.
    EXPECT_EQ(js.FormatEventHandlerHeader("Button1", "Click", "", 0),
              "function Button1::Click() {");
    EXPECT_EQ(js.FormatProcedureHeader("f", "a", 24), "function f(a)");
    EXPECT_EQ(js.FormatProcedureFooter("", "", 0), "}");
    EXPECT_EQ(js.GetTypeName(3), "");
}

} // namespace
} // namespace qx
