// Reading the first word of a term index key back as folded letters, so that a word search
// can take the records of whole terms as matches without reading them.
//
// A term key (key_text.h) is the collation key of a term's words joined by blanks. With the
// tables of a built-in sort language, a key without an accent level (every character had no
// accent) spells its words at level 1, one weight per character. A weight can be read back
// when every character that weighs it alone folds to one and the same ASCII letter or digit;
// the two weights of an expanding letter (Æ as A, E) are never read as those two letters.
// Keys of the System Specific and "none" languages are not read (nothing is answered).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qx {

class RecordSet;
class TermIndex;

// Unites into `result` the set of every term of `index` whose key (under the collation of
// the index's context) shows that the term's
// first word, folded, is `word` (`truncated`: begins with `word`). `word` is folded and holds
// only A-Z and 0-9; any other word adds nothing. Every record added has the word as a whole
// run of letters and digits in one of the index's fields (a record's term is its text, and
// the first word of the key is a word of it); records whose word stands elsewhere are not
// found here. At most `keyLimit` keys are visited: the terms past them are left out too.
// Without a limit, keys that lie in `workerLeaves` leaves or more are read on worker threads
// from copies of the leaves (stored_set_range.h), with the same answer.
void AddFirstWordTerms(TermIndex& index, std::string_view word, bool truncated, RecordSet& result,
                       uint32_t keyLimit = UINT32_MAX, size_t workerLeaves = SIZE_MAX);

} // namespace qx
