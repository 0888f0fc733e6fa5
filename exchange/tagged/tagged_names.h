// Person names and capitalised titles as tagged files give them, in the form the author fields
// and the formatter read. Text is UTF-8 (other bytes pass through untouched).
#pragma once

#include <string>
#include <string_view>

namespace qx {

// "Last, Given" with initials as "J. A.":
//   "Smith JA", "van der Berg J"   -> "Smith, J. A.", "van der Berg, J." (surname, initials)
//   "J. A. Smith", "J.A. Smith"    -> "Smith, J. A."                      (initials first)
//   "Smith,John", "Smith, JA"      -> "Smith, John", "Smith, J. A."
//   "Smith, John, Jr."             -> "Smith, John =Jr."                  (suffix)
// A corporate name ("=WHO"), a single word, or words that are neither ("John Smith", "World
// Health Organization") come back as written.
std::string NormalisePersonName(std::string_view name);

// A catalogue heading's name with its fuller form ("(Vincent D.)", MARC subfield q): the fuller
// form replaces the given names when it spells them out word by word ("Lowe, Vincent" and
// "(Vincent D.)" -> "Lowe, Vincent D."; "Smith, J. A." and "(John Adam)" -> "Smith, John
// Adam"); otherwise, or without a comma in the name, the name comes back as it is.
std::string WithFullerName(std::string_view name, std::string_view fuller);

// "JOURNAL OF CELL BIOLOGY" -> "Journal of Cell Biology": a value without small letters in
// title case; short words after the first in small letters, words without vowels ("BMC") and
// common acronyms kept. A value with small letters comes back as it is.
std::string TitleCaseCapitals(std::string_view text);

} // namespace qx
