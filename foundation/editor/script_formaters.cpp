/*
 * Turns the generic formater into one for VBScript and one for JScript. The constructors load the
 * delimiters, character sets, header and footer patterns and word lists, and a few overrides do
 * what tables cannot express. While text is scanned, each ScanNumber takes hexadecimal literals
 * itself and hands other numbers to CKxGenericFormater. On the VBScript side MatchKeywordCase
 * rewrites a word in place according to the flags it was classed with, and FormatParameter builds
 * its text with the names from GetTypeName. Beyond what the constructors load, the state used here
 * is the m_typedParameters switch.
 */
#include "foundation/editor/script_formaters.h"

#include <array>

namespace qx {

namespace {

// One built-in function. Both pointers refer to string literals, so a row owns nothing and stays
// valid for the whole run.
struct FunctionRow {
    // Mixed case, for display. The constructor upper-cases a copy for the keyword table and passes
    // this spelling unchanged to AddFunction.
    const char* name;
    // Display text only, which nothing here parses. Square brackets enclose optional arguments,
    // and the value after "=" is the default.
    const char* signature;
};

// The tips of VBScript's built-in functions, in the order they are added.
constexpr FunctionRow kVBScriptFunctions[] = {
    {"Abs", "Function Abs(Number)"},
    {"Array", "Function Array(ArgList)"},
    {"Asc", "Function Asc(String As String) As Integer"},
    {"Atn", "Function Atn(Number) As Double"},
    {"CBool", "Function CBool(Expression) As Boolean"},
    {"CByte", "Function CByte(Expression) As Byte"},
    {"CCur", "Function CCur(Expression) As Currency"},
    {"CDate", "Function CDate(Date) As Date"},
    {"CDbl", "Function CDbl(Expression) As Double"},
    {"Chr", "Function Chr(CharCode As Long) As String"},
    {"CInt", "Function CInt(Expression) As Integer"},
    {"CLng", "Function CLng(Expression) As Long"},
    {"Cos", "Function Cos(Number) As Double"},
    {"CreateObject", "Function CreateObject(Class As String, [ServerName As String]) As Object"},
    {"CSng", "Function CSng(Expression) As Single"},
    {"CStr", "Function CStr(Expression) As String"},
    {"Date", "Function Date() As Date"},
    {"DateAdd", "Function DateAdd(Interval As String, Number As Double, Date) As Date"},
    {"DateDiff", "Function DateDiff(Interval As String, Date1, Date2, [FirstDayOfWeek As "
                 "VbDayOfWeek = vbSunday], [FirstWeekOfYear As VbFirstWeekOfYear = vbFirstJan1])"},
    {"DatePart", "Function DatePart(Interval As String, Date, [FirstDayOfWeek As VbDayOfWeek = "
                 "vbSunday], [FirstWeekOfYear As VbFirstWeekOfYear = vbFirstJan1]) As Integer"},
    {"DateSerial", "Function DateSerial(Year As Integer, Month As Integer, Day As Integer) As "
                   "Date"},
    {"DateValue", "Function DateValue(Date As String) As Date"},
    {"Day", "Function Day(Date) As Integer"},
    {"Eval", "Function Eval(Expression As String)"},
    {"Exp", "Function Exp(Number As Double) As Double"},
    {"Filter", "Function Filter(InputStrings, Value As String, [Include As Boolean = True], "
               "[Compare As VbCompareMethod = vbBinaryCompare])"},
    {"Fix", "Function Fix(Number)"},
    {"FormatCurrency",
     "Function FormatCurrency(Expression, [NumDigitsAfterDecimal As Long = -1], "
     "[IncludeLeadingDigit As VbTriState = vbUseDefault], [UseParensForNegativeNumbers As "
     "VbTriState = vbUseDefault], [GroupDigits As VbTriState = vbUseDefault]) As String"},
    {"FormatDateTime", "Function FormatDateTime(Date, [NamedFormat As VbDateTimeFormat = "
                       "vbGeneralDate]) As String"},
    {"FormatNumber",
     "Function FormatNumber(Expression, [NumDigitsAfterDecimal As Long = -1], "
     "[IncludeLeadingDigit As VbTriState = vbUseDefault], [UseParensForNegativeNumbers As "
     "VbTriState = vbUseDefault], [GroupDigits As VbTriState = vbUseDefault]) As String"},
    {"FormatPercent",
     "Function FormatPercent(Expression, [NumDigitsAfterDecimal As Long = -1], "
     "[IncludeLeadingDigit As VbTriState = vbUseDefault], [UseParensForNegativeNumbers As "
     "VbTriState = vbUseDefault], [GroupDigits As VbTriState = vbUseDefault]) As String"},
    {"GetObject", "Function GetObject([PathName As String], [Class As String]) As Object"},
    {"Hex", "Function Hex(Number) As String"},
    {"Hour", "Function Hour(Time) As Integer"},
    {"InputBox", "Function InputBox(Prompt, [Title], [Default], [XPos], [YPos], [HelpFile], "
                 "[Context]) As String"},
    {"InStr", "Function InStr([Start], String1, String2, [Compare As VbCompareMethod = "
              "vbBinaryCompare])"},
    {"InStrRev", "Function InStrRev(StringCheck As String, StringMatch As String, [Start As "
                 "Long = -1], [Compare As VbCompareMethod = vbBinaryCompare]) As Long"},
    {"Int", "Function Int(Number)"},
    {"IsArray", "Function IsArray(VarName) As Boolean"},
    {"IsDate", "Function IsDate(Expression) As Boolean"},
    {"IsEmpty", "Function IsEmpty(Expression) As Boolean"},
    {"IsNull", "Function IsNull(Expression) As Boolean"},
    {"IsNumeric", "Function IsNumeric(Expression) As Boolean"},
    {"IsObject", "Function IsObject(Expression) As Boolean"},
    {"Join", "Function Join(SourceArray, [Delimiter]) As String"},
    {"LBound", "Function LBound(ArrayName, [Dimension As Long = 1]) As Long"},
    {"LCase", "Function LCase(String) As String"},
    {"Left", "Function Left(String, Length As Long)"},
    {"Len", "Function Len(Expression) As Long"},
    {"LoadPicture", "Function LoadPicture(PictureName As String) As Object"},
    {"Log", "Function Log(Number As Double) As Double"},
    {"LTrim", "Function LTrim(String) As String"},
    {"Mid", "Function Mid(String, Start As Long, [Length])"},
    {"Minute", "Function Minute(Time) As Integer"},
    {"Month", "Function Month(Date) As Integer"},
    {"MonthName", "Function MonthName(Month As Long, [Abbreviate As Boolean = False]) As String"},
    {"MsgBox", "Function MsgBox(Prompt, [Buttons As VbMsgBoxStyle = vbOKOnly], [Title], "
               "[HelpFile], [Context]) As VbMsgBoxResult"},
    {"Now", "Function Now()"},
    {"Oct", "Function Oct(Number) As String"},
    {"Replace", "Function Replace(Expression As String, Find As String, Replace As String, "
                "[Start As Long = 1], [Count As Long = -1], [Compare As VbCompareMethod = "
                "vbBinaryCompare]) As String"},
    {"Right", "Function Right(String, Length As Long)"},
    {"Rnd", "Function Rnd([Number]) As Single"},
    {"RGB", "Function RGB(Red As Integer, Green As Integer, Blue As Integer) As Long"},
    {"Round", "Function Round(Number, [NumDigitsAfterDecimal As Long = 0])"},
    {"RTrim", "Function RTrim(String) As String"},
    {"ScriptEngine", "Function ScriptEngine() As String"},
    {"ScriptEngineBuildVersion", "Function ScriptEngineBuildVersion() As Long"},
    {"ScriptEngineMajorVersion", "Function ScriptEngineMajorVersion() As Long"},
    {"ScriptEngineMinorVersion", "Function ScriptEngineMinorVersion() As Long"},
    {"Second", "Function Second(Time) As Integer"},
    {"Sgn", "Function Sgn(Number) As Integer"},
    {"Sin", "Function Sin(Number) As Double"},
    {"Space", "Function Space(Number As Long) As String"},
    {"Split", "Function Split(Expression As String, [Delimiter As String = \" \"], [Limit As "
              "Long = -1], [Compare As VbCompareMethod = vbBinaryCompare])"},
    {"Sqr", "Function Sqr(Number) As Double"},
    {"StrComp", "Function StrComp(String1, String2, [Compare As VbCompareMethod = "
                "vbBinaryCompare]) As Integer"},
    {"String", "Function String(Number As Long, Character) As String"},
    {"StrReverse", "Function StrReverse(Expression As String) As String"},
    {"Tan", "Function Tan(Number) As Double"},
    {"Time", "Function Time() As Date"},
    {"TimeSerial", "Function TimeSerial(Hour As Integer, Minute As Integer, Second As "
                   "Integer) As Date"},
    {"TimeValue", "Function TimeValue(Time As String) As Date"},
    {"Trim", "Function Trim(String) As String"},
    {"TypeName", "Function TypeName(VarName) As String"},
    {"UBound", "Function UBound(ArrayName, [Dimension As Long = 1]) As Long"},
    {"UCase", "Function UCase(String) As String"},
    {"VarType", "Function VarType(VarName) As VbVarType"},
    {"Weekday", "Function Weekday(Date, [FirstDayOfWeek As VbDayOfWeek = vbSunday]) As "
                "VbDayOfWeek"},
    {"WeekdayName", "Function WeekdayName(Weekday As Long, [Abbreviate As Boolean = False], "
                    "[FirstDayOfWeek As VbDayOfWeek = vbUseSystemDayOfWeek]) As String"},
    {"Year", "Function Year(Date) As Integer"},
};
// A row lost or added by accident stops the build, so change the number together with the table.
static_assert(std::size(kVBScriptFunctions) == 90);

// Kept in upper case like the other VBScript lists, which is also the form the constructor gives
// the function names. STRING stands here and in the function table, so the order in which the
// constructor adds them matters.
constexpr const char* kVBScriptKeywords =
    "CALL CONST DIM DO LOOP ERASE EXIT FOR TO STEP NEXT EACH FUNCTION IF THEN ELSE ELSEIF ON "
    "ERROR RESUME OPTION EXPLICIT PRIVATE PUBLIC RANDOMIZE REDIM REM SELECT CASE SET SUB END "
    "WHILE WEND AS INTEGER LONG SINGLE DOUBLE STRING OBJECT VARIANT CVAR BYVAL ";
// The first five words have no VB prefix and the others all do. MatchKeywordCase depends on that
// difference when it picks the letter to capitalise: "nothing" becomes "Nothing", but "vbred"
// becomes "vbRed".
constexpr const char* kVBScriptConstants =
    "EMPTY FALSE TRUE NOTHING NULL VBBLACK VBRED VBGREEN VBYELLOW VBBLUE VBMAGENTA VBCYAN "
    "VBWHITE VBBINARYCOMPARE VBTEXTCOMPARE VBDATABASECOMPARE VBGENERALDATE VBLONGDATE "
    "VBSHORTDATE VBLONGTIME VBSHORTTIME VBSUNDAY VBMONDAY VBTUESDAY VBWEDNESDAY VBTHURSDAY "
    "VBFRIDAY VBSATURDAY VBFIRSTJAN1 VBFIRSTFOURDAYS VBFIRSTFULLWEEK VBUSESYSTEM "
    "VBUSESYSTEMDAYOFWEEK VBOBJECTERROR VBOKONLY VBOKCANCEL VBABORTRETRYIGNORE VBYESNOCANCEL "
    "VBYESNO VBRETRYCANCEL VBCRITICAL VBQUESTION VBEXCLAMATION VBINFORMATION VBDEFAULTBUTTON1 "
    "VBDEFAULTBUTTON2 VBDEFAULTBUTTON3 VBDEFAULTBUTTON4 VBAPPLICATIONMODAL VBSYSTEMMODAL VBCR "
    "VBCRLF VBFORMFEED VBLF VBNEWLINE VBNULLCHAR VBNULLSTRING VBTAB VBVERTICALTAB VBEMPTY "
    "VBNULL VBINTEGER VBLONG VBSINGLE VBDOUBLE VBCURRENCY VBDATE VBSTRING VBOBJECT VBERROR "
    "VBBOOLEAN VBVARIANT VBDATAOBJECT VBDECIMAL VBBYTE VBARRAY";
constexpr const char* kVBScriptOperatorWords = "AND EQV IMP IS MOD NOT OR XOR";

// Spelled exactly as in a script, because this language is case sensitive. The words with "@" need
// the extra identifier character that the constructor sets.
constexpr const char* kJScriptKeywords =
    "break false in this void continue for new true while delete function null typeof with "
    "else if return var case debugger export super catch default extends switch class do "
    "finally throw const enum import try @cc_on @if @elif @else @end @set";
// These three words are in the keyword list as well. The constructor adds this list second, so
// keep that order when editing either one.
constexpr const char* kJScriptOperatorWords = "delete typeof void";

bool IsHexDigit(KxChar c)
{
    return KxIsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Returns the index of the first character at or after `position` that is not a hexadecimal digit,
// or `length` when the digits run to the end. No digits at all is allowed and gives `position`
// back. Both callers pass an index two past the prefix they have just checked, so it is at most
// `length`.
int HexEnd(const KxChar* text, int length, int position)
{
    while (position < length && IsHexDigit(text[position]))
        ++position;
    return position;
}

// Changes the letters A to Z only, whatever the locale, so the bytes of a multi-byte UTF-8
// character pass through untouched. 'R' (82) becomes 'r' (114).
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

} // namespace

// Loads the VBScript rules. The functions go in after the three word lists, since a later entry
// takes over a word that is already there.
CKxVBScriptFormater::CKxVBScriptFormater()
{
    SetCaseSensitive(false);
    SetCommentPrefix("'");
    SetSecondCommentPrefix("REM");
    SetStringDelimiters("\"");
    SetEscapeChar('\\');
    // "&" is given both here and among the operator characters. The ScanNumber override settles
    // which one it is by looking at the character that follows.
    SetNumberChars("&");
    SetOperatorChars("+-*/&^\\<>=");
    // The Sub pattern has two %s fields and the other three patterns have three each, the same
    // counts as in the JScript constructor. Keep them equal, so that code working through the base
    // class can fill the patterns of either language alike.
    SetSubHeaderFormat("Sub %s(%s)");
    SetFunctionHeaderFormat("Function %s(%s) %s");
    SetEventSubHeaderFormat("Sub %s_%s(%s)");
    SetEventFunctionHeaderFormat("Function %s_%s(%s)");
    SetSubFooter("End Sub");
    SetFunctionFooter("End Function");
    AddKeywords(kVBScriptKeywords, kx_token::kKeyword);
    AddKeywords(kVBScriptConstants, kx_token::kConstant);
    AddKeywords(kVBScriptOperatorWords, kx_token::kOperator);
    // Each function is entered twice: in upper case as a word to be coloured, and in its display
    // spelling with the signature for the tip.
    for (const FunctionRow& row : kVBScriptFunctions) {
        std::string upper = row.name;
        for (char& c : upper)
            c = AsciiUpper(c);
        AddKeyword(upper, kx_token::kFunction); // STRING becomes a function here
        AddFunction(row.name, row.signature);
    }
}

bool CKxVBScriptFormater::MatchKeywordCase(std::string& word, std::uint16_t flags)
{
    // Words classed only as functions, and plain identifiers, are left as typed: "cstr" stays
    // "cstr".
    if (!(flags & (kx_token::kKeyword | kx_token::kOperator | kx_token::kConstant)))
        return false;
    // Index of the one letter to be upper case. It is chosen before the loop, because the test for
    // "vb" must see the word as typed.
    std::size_t upper = 0;
    // A constant typed "vbRED" gets index 2 and becomes "vbRed". Typed "VBRED" it fails the test,
    // keeps index 0 and becomes "Vbred". The size check makes sure that a third letter exists.
    if ((flags & kx_token::kConstant) && word.size() > 2 && word[0] == 'v' && word[1] == 'b')
        upper = 2;
    // Stays false for an empty word or one already in the right case, which tells the caller that
    // there is nothing to write back.
    bool changed = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = i == upper ? AsciiUpper(word[i]) : AsciiLower(word[i]);
        changed = changed || c != word[i];
        word[i] = c;
    }
    return changed;
}

std::string CKxVBScriptFormater::FormatParameter(const std::string& name, std::uint32_t type,
                                                 bool byValue, std::int32_t, bool typed)
{
    // VBScript passes by reference when nothing is said, so only the by-value case needs a prefix.
    // Name "count" with type 3, by value and typed, gives "ByVal count As Long".
    std::string text = byValue ? "ByVal " + name : name;
    // Either switch is enough: `typed` acts for this one call, m_typedParameters for all calls on
    // this formater.
    if (typed || m_typedParameters)
        text += " As " + GetTypeName(type);
    return text;
}

std::string CKxVBScriptFormater::GetTypeName(std::uint32_t type)
{
    // Only bits above the low 16 are dropped. 0x10003 is looked up as 3 and gives "Long", while
    // 0x4003 keeps its high bit, matches no case and gives "Unknown", as 0 does.
    switch (type & 0xFFFF) {
    case 2:
    case 18:
    case 22:
    case 23:
        return "Integer";
    case 3:
    case 19:
        return "Long";
    case 4:
        return "Single";
    case 5:
        return "Double";
    case 8:
    case 30:
        return "String";
    case 9:
    case 13:
    case 29:
        return "Object";
    case 11:
    case 16:
    case 17:
        return "Boolean";
    case 12:
        return "Variant";
    default:
        return "Unknown";
    }
}

// Reads the token at `position`, which must be below `length` because the first character is read
// unchecked. On the "&" paths tokenStart receives the first index of the token and `position` the
// index just past it.
std::uint16_t CKxVBScriptFormater::ScanNumber(const KxChar* text, int length, int& tokenStart,
                                              int& position)
{
    if (text[position] != u'&')
        return CKxGenericFormater::ScanNumber(text, length, tokenStart, position);
    tokenStart = position;
    // The bound is tested before the next character is read, so an "&" that ends the text falls
    // through to the operator case.
    if (position + 1 < length && (text[position + 1] == u'h' || text[position + 1] == u'H')) {
        // For "&HFF&" at 0 the digits are read from 2 and end at 4. The closing "&" then moves
        // `position` to 5, so it belongs to the number and is not taken for an operator.
        position = HexEnd(text, length, position + 2);
        if (position < length && text[position] == u'&')
            ++position;
        return kx_token::kNumber;
    }
    // Steps over the single "&", so the scan always moves forward.
    ++position;
    return kx_token::kOperator;
}

// Loads the JScript rules. No functions are added, so this formater brings no signatures of its
// own for tips.
CKxJScriptFormater::CKxJScriptFormater()
{
    SetCaseSensitive(true);
    SetCommentPrefix("//");
    SetBlockComment("/*", "*/");
    SetStringDelimiters("\"");
    SetEscapeChar('\\');
    SetIdentifierChars("@");
    SetOperatorChars("+-*/^%&|!~?:<>=,");
    SetSubHeaderFormat("function %s(%s)");
    SetFunctionHeaderFormat("function %s(%s) %s");
    // The event patterns end with an opening brace, which the "}" footers below close.
    SetEventSubHeaderFormat("function %s::%s(%s) {");
    SetEventFunctionHeaderFormat("function %s::%s(%s) {");
    SetSubFooter("}");
    SetFunctionFooter("}");
    AddKeywords(kJScriptKeywords, kx_token::kKeyword);
    AddKeywords(kJScriptOperatorWords, kx_token::kOperator);
}

std::uint16_t CKxJScriptFormater::ScanNumber(const KxChar* text, int length, int& tokenStart,
                                             int& position)
{
    // The leading zero must be at `position` itself, and the length is checked before the second
    // character is read. A "0" at the end of the text therefore goes to the generic rule.
    if (text[position] == u'0' && position + 1 < length &&
        (text[position + 1] == u'x' || text[position + 1] == u'X')) {
        tokenStart = position;
        // For "0x1F;" at 0 the digits are read from 2 and `position` ends at 4, on the semicolon.
        // Unlike the VBScript form there is no closing character to take in.
        position = HexEnd(text, length, position + 2);
        return kx_token::kNumber;
    }
    return CKxGenericFormater::ScanNumber(text, length, tokenStart, position);
}

} // namespace qx
