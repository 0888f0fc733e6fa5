// CKxFormater: what the editor asks of a language. The editor control and its colouring know
// no language: they ask a formater for the token flags of each character, the block-comment
// delimiters of a text, the line-comment prefix and the proper case of keywords; the member
// list asks it for the expression at the caret and for function signatures.
//
// Text handed to a formater is 16-bit: each byte of the editor's 8-bit text zero-extended
// (0x80..0xFF stay 0x80..0xFF). Both carriage return and line feed end a line (the editor's
// text has one-character line breaks). Letters and digits are defined for every 16-bit value
// by KxIsLetter/KxIsDigit below, never by the process locale.
//
// A formater is configured once by its constructor and never changed afterwards; it may be
// shared by several editors on the main thread. The view that owns an editor owns its
// formater; the editor only borrows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

using KxChar = char16_t;

// Token flags: one 16-bit word per character of a text. Languages may set other bits too.
namespace kx_token {
inline constexpr std::uint16_t kPlain = 0;
inline constexpr std::uint16_t kKeyword = 0x0001;
inline constexpr std::uint16_t kComment = 0x0002;
inline constexpr std::uint16_t kOperator = 0x0008;
inline constexpr std::uint16_t kNumber = 0x0010;
inline constexpr std::uint16_t kString = 0x0020;
inline constexpr std::uint16_t kConstant = 0x0100;
inline constexpr std::uint16_t kFunction = 0x0200;
} // namespace kx_token

// The automation type code for "no value": a procedure of that result type is a sub.
inline constexpr std::uint32_t kVtVoid = 24;

// One block-comment delimiter found in a text (the editor keeps the list, colouring.h).
struct KxBlockMarker {
    std::int32_t start = 0;  // first character of the delimiter
    std::int32_t length = 0; // characters of the delimiter
    std::int32_t opens = 0;  // 1 for the block-comment start, 0 for its end
    std::int32_t link = 0;   // 0 unpaired; pairing numbers set by LinkBlockMarkers
    bool operator==(const KxBlockMarker&) const = default;
};
using KxBlockMarkerList = std::vector<KxBlockMarker>;

// The expression at a position of a line, as ParseMemberExpression finds it.
struct KxMemberExpression {
    std::string qualifier;            // dotted text before the word, without its last dot
    std::string word;                 // the word around the position
    std::int32_t reserved = -1;       // stays -1
    std::int32_t qualifierStart = -1; // index in the line; -1 without a qualifier
    std::int32_t wordStart = -1;      // index in the line; -1 when nothing was found
};

// Character classes of the editor, for every 16-bit value: ASCII letters and the Latin-1
// letters 0xC0..0xFF (except the multiplication and division signs); ASCII digits.
bool KxIsLetter(KxChar c);
bool KxIsDigit(KxChar c);
inline bool KxIsWordChar(KxChar c)
{
    return KxIsLetter(c) || KxIsDigit(c) || c == u'_';
}
inline bool KxIsLineEnd(KxChar c)
{
    return c == u'\r' || c == u'\n';
}
// ASCII upper case; every other value unchanged.
inline KxChar KxToUpper(KxChar c)
{
    return (c >= u'a' && c <= u'z') ? KxChar(c - 32) : c;
}

// The editor's 8-bit text widened for a formater (zero extension).
std::u16string KxWiden(std::string_view text);

class CKxFormater {
public:
    virtual ~CKxFormater() = default;

    virtual bool IsCaseSensitive() const = 0;
    virtual std::string GetCommentPrefix() const = 0;
    virtual std::string GetSecondCommentPrefix() const = 0;
    virtual std::string GetBlockCommentStart() const = 0;
    virtual std::string GetBlockCommentEnd() const = 0;

    // Writes the token flags of every character of text[0..length) into flags[0..length)
    // (white space 0). Answers the language hook's final result (0 for the generic rules).
    virtual std::int32_t Tokenize(const KxChar* text, int length, std::uint16_t* flags) = 0;
    // Gives keyword flags to identifiers whose first character still has flags 0. Answers the
    // length.
    virtual int TokenizeWords(const KxChar* text, int length, std::uint16_t* flags) = 0;
    // Appends one marker per block-comment delimiter outside line comments and strings, with
    // positions relative to text; nothing unless both delimiters are set.
    virtual void ScanBlockMarkers(const KxChar* text, int length, KxBlockMarkerList& markers) = 0;
    // The flags of a word in the keyword table, 0 when absent. The caller upper-cases the word
    // first when the formater is not case sensitive.
    virtual std::uint16_t LookupKeyword(std::u16string_view word) = 0;
    // Rewrites the word to its canonical case; true when any character changed.
    virtual bool MatchKeywordCase(std::string& word, std::uint16_t flags) = 0;

    // Procedure stubs. The result type is an automation type code; its low 16 bits 0 or
    // kVtVoid choose the forms without a result.
    virtual std::string FormatProcedureHeader(const std::string& name, const std::string& params,
                                              std::uint32_t resultType) = 0;
    virtual std::string FormatEventHandlerHeader(const std::string& object,
                                                 const std::string& event,
                                                 const std::string& params,
                                                 std::uint32_t resultType) = 0;
    virtual std::string FormatProcedureFooter(const std::string& first, const std::string& second,
                                              std::uint32_t resultType) = 0;
    virtual std::string FormatParameter(const std::string& name, std::uint32_t type, bool byValue,
                                        std::int32_t reserved, bool typed) = 0;
    virtual std::string GetTypeName(std::uint32_t type) = 0;

    // The expression around `position` of an 8-bit line. False when neither a word nor a
    // qualifier was found (always false inside a comment).
    virtual bool ParseMemberExpression(std::string_view line, int position,
                                       KxMemberExpression& expression) = 0;
    virtual void GetFunctionNames(std::vector<std::string>& names) = 0;
    // The signature stored under the name, empty when none.
    virtual std::string GetFunctionSignature(const std::string& name) = 0;
};

} // namespace qx
