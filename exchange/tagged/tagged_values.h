// The value rules of tagged-file import: date normalisation, initials, MARC subfields, and
// the conversion of the file's bytes into stored text. Each takes any bytes and never fails.
#pragma once

#include <string>
#include <string_view>

#include "exchange/tagged/tagged_config.h"
#include "foundation/styled_string.h"

namespace qx {

inline bool IsTaggedBlank(char c)
{
    return c == ' ' || c == '\t';
}
// The text without blanks and tabs at either end.
std::string_view TrimTaggedBlanks(std::string_view text);

// Dates as the date fields read them: "2001/05/15/", "2001-05-15" and "2001/05//" become
// "2001 May 15" and "2001 May"; "2001///Spring" becomes "2001 Spring"; "2001///" becomes
// "2001". Any other text comes back with its trailing "/" removed.
std::string NormaliseTaggedDate(std::string_view text);

// The "https://doi.org/" address of the DOI in the text ("10." up to the first blank, as in
// "10.1000/xyz [doi]", "doi:10.1000/xyz" or an address); empty when there is none.
std::string DoiAddress(std::string_view text);

// "Smith JA" becomes "Smith, J. A.": a name whose last word is one to four capitals gets a
// comma and the capitals as initials. A name with a comma, or without such a last word, comes
// back as it is.
std::string ExpandInitials(std::string_view name);

// The subfields of a MARC line value ("10 $a Title : $b more /"): the text of each subfield
// whose code is in `codes` (every one when empty), trimmed and joined with a blank. A value
// without subfields (control fields) comes back as it is.
std::string MarcSubfields(std::string_view value, std::string_view codes);

// The file's bytes as stored text. Windows-1252 bytes are stored as they are; UTF-8 is
// converted, characters outside Windows-1252 kept in runs of the character set that holds
// them ("?" when none does); bytes that are not valid UTF-8 are taken as Windows-1252.
CStyledString ImportedText(std::string_view bytes, TaggedCharset charset);

} // namespace qx
