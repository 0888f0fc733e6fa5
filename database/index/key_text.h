// Key text: the steps that turn styled field text into term keys.
//
// Flattened key text keeps each character's script: every character of 128 or more is
// preceded by its run's script marker, every character of a symbol run by kMarkerSymbol;
// characters below 128 outside symbol runs stand alone. So a byte of 128 or more in
// flattened text is always a marker followed by one character.
//
// Key buffers are kKeyBufferSize bytes: a key is a NUL-terminated byte string of at most 255
// bytes; an empty key means there is no term.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/styled_string.h"
#include "foundation/text/stop_word_list.h"
#include "foundation/text/text_spans.h"

namespace qx {

class CLanguageSort;

inline constexpr size_t kKeyBufferSize = 256;

// The script marker of a run's characters (by face, source set and character set).
uint8_t ScriptMarkerOfRun(const FormatRun& run);

// Flattens s into buffer (n bytes, n >= 1): at most n - 1 bytes and a NUL; stops before a
// unit that would leave fewer than two bytes free. Text that no run covers contributes
// nothing. Answers buffer.
char* FlattenStyledTextForKey(const CStyledString& s, char* buffer, size_t n);
// The same for s.Mid(start, count), without making that string.
char* FlattenStyledTextForKey(const CStyledString& s, int start, int count, char* buffer, size_t n);

// The first word of flattened text: non-word units skipped, then word units taken; end
// exclusive. The empty span at the end of the text when there is none.
TextSpan FindWordBounds(const char* flattened);

// The term key of text (flattened, NUL-terminated) into key (kKeyBufferSize bytes): its
// words joined by single blanks (at most 255 bytes), the first one dropped when the generic
// stop list holds it, then the collation key without the case level.
void MakeTermKey(char* key, const char* text, const CLanguageSort& sort,
                 const StopWordList& genericStops);
// As MakeTermKey, but the first word is looked up in the author stop list unless the text
// begins with "=" (then in the generic list).
void MakeAuthorTermKey(char* key, const char* text, const CLanguageSort& sort,
                       const StopWordList& authorStops, const StopWordList& genericStops);

} // namespace qx
