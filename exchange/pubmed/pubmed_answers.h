// Readers of the PubMed server's answers: the search answer (the number of matching records
// and the server-side handle of the result with which its records are fetched) and the
// records text, which holds records in the MEDLINE display format, each ended by an empty
// line. Both are outside input: every length is bounded by the text given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct PubMedSearchAnswer {
    int32_t count = 0;
    std::string queryKey; // digits
    std::string webEnv;   // letters, digits, "_", "-" and "."
};

// Reads the search answer (an XML document with the elements Count, QueryKey and WebEnv).
// Without a readable count (digits only, at most 2147483647), or with a count above 0 but no
// usable result handle, the answer is empty and `error` holds the server's own ERROR text
// when it sent one, else stays empty.
std::optional<PubMedSearchAnswer> ReadPubMedSearchAnswer(std::string_view text,
                                                         std::string* error = nullptr);

// Cuts records from `text`. A record is the text up to and including the empty line that ends
// it (two line feeds, or a line feed, carriage return and line feed); pieces of blank lines
// only are skipped, and a record begins at its first line (line ends before it are left out). With
// `final`, the text after the last empty line is a record too when it holds more than blanks (the
// whole answer has arrived); otherwise it is left for more text. `consumed` is the number of bytes
// taken.
std::vector<std::string_view> SplitMedlineRecords(std::string_view text, bool final,
                                                  std::size_t& consumed);

// Whether a record's first line is a MEDLINE field: a tag of up to four capitals or digits,
// padded with blanks to four characters, then "- " ("PMID- 12345", "TI  - Title").
bool LooksLikeMedlineRecord(std::string_view record);

} // namespace qx
