// The term extractors of the database's term indexes: each finds the next term of a field
// text at or after a position and gives its styled form and its key.
#pragma once

#include <cstddef>
#include <string_view>

#include "database/index/key_text.h"

namespace qx {

class CLanguageSort;

// What the extractors need of the database: its collation and its two stop lists.
struct TermKeyContext {
    const CLanguageSort& collation;
    const StopWordList& authorStopWords;
    const StopWordList& genericStopWords;
};

// Clears key (kKeyBufferSize bytes) and *term, then finds the next term of field at or after
// position: *term = that part of the field (text and runs), key = its key. Answers the
// position after the term; when no term remains, the end of the text with both left empty.
// A null term is for callers that need only keys: no styled term is made.
using TermExtractor = int (*)(const TermKeyContext& context, const CStyledString& field,
                              int position, char* key, CStyledString* term);

// Each author: items end at CR, LF, ";" or "//"; one leading "=" is dropped from an item
// longer than one character; at most 255 characters; MakeAuthorTermKey.
int ExtractAuthorTerm(const TermKeyContext& context, const CStyledString& field, int position,
                      char* key, CStyledString* term);
// Each keyword (FindTermBounds items); at most 255 characters; MakeTermKey.
int ExtractKeywordTerm(const TermKeyContext& context, const CStyledString& field, int position,
                       char* key, CStyledString* term);
// The field from its first term character to its end, as one term of at most 255
// characters; MakeTermKey; answers the end of the text.
int ExtractWholeFieldTerm(const TermKeyContext& context, const CStyledString& field, int position,
                          char* key, CStyledString* term);
// Each run of letters and digits: its first four characters, folded (LetterFoldTable), are
// the key; the context is not used and term stays empty.
int ExtractWordPrefix(const TermKeyContext& context, const CStyledString& field, int position,
                      char* key, CStyledString* term);

// An item of a keyword list: leading CR, LF, blanks and "/" skipped; it ends before the next
// CR, LF or "/" (blanks and ";" belong to it). The empty span at the end when there is none.
TextSpan FindTermBounds(std::string_view text);

inline constexpr int kMaxTermLength = 255;
inline constexpr size_t kWordPrefixLength = 4;

} // namespace qx
