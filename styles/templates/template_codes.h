// The two numberings of template field tokens and the reference-type key of output styles.
//
// A parsed field token carries a one-byte template code (0 record ID, 1..45 a field, and the
// role codes 250, 251, 253, 254, 255). The stored form of a template writes each token as four
// bytes "<" 0x01 code-byte ">", where the code byte of a special differs from its template code
// (record ID 0 is stored as 0xFF, author 255 as 0xFE, ...). The two are distinct types so that
// one can never be passed where the other is meant; only the token tables link them.
#pragma once

#include <cstdint>
#include <optional>

namespace qx {

// Reference type of an output style entry: a workform id, or the "<Default>" entry.
using ReferenceType = std::uint16_t;
inline constexpr ReferenceType kDefaultReferenceType = 0xFFFF;

// Template code of a parsed field token. Fields 1..45 use their number as the code.
enum class TemplateCode : std::uint8_t {
    RecordId = 0,
    AuthorOrTitle = 250,
    CitationNumber = 251,
    Date = 253,
    Title = 254,
    Author = 255,
};

inline constexpr int kFirstTemplateField = 1;
inline constexpr int kLastTemplateField = 45;

// The code of field n (1..45).
constexpr TemplateCode FieldTemplateCode(int field)
{
    return static_cast<TemplateCode>(field);
}

// The field number of a field code; nullopt for the record ID and the role codes.
constexpr std::optional<int> TemplateCodeField(TemplateCode code)
{
    const int value = static_cast<int>(code);
    if (value >= kFirstTemplateField && value <= kLastTemplateField)
        return value;
    return std::nullopt;
}

// Byte between "<" 0x01 and ">" in a stored field token. Fields 1..45 store their number.
enum class StoredTokenByte : std::uint8_t {
    Date = 0xFA,
    CitationNumber = 0xFB,
    Title = 0xFC,
    AuthorOrTitle = 0xFD,
    Author = 0xFE,
    RecordId = 0xFF,
};

// Bytes with a meaning to the template parser (ANSI code page).
inline constexpr char kGroupStartChar = '\xAB'; // «
inline constexpr char kGroupEndChar = '\xBB';   // »
inline constexpr char kFieldSeparatorChar = '|';
inline constexpr char kEscapeChar = '\\';
inline constexpr char kTokenStartChar = '<';
inline constexpr char kStoredTokenMarker = '\x01'; // second byte of a stored token

} // namespace qx
