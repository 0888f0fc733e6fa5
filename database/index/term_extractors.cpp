/*
 * Cuts the next term out of a field's styled text and turns it into an index key. Each extractor
 * finds a span in the text from the given position on, shifts it back to offsets in the whole
 * field and writes the key, together with the styled term when one is asked for. The position it
 * answers is where the next call has to start, so a caller walks a field by feeding each answer
 * back in. Nothing is kept between calls.
 */
#include "database/index/term_extractors.h"

#include <algorithm>

#include "foundation/text/char_tables.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

// No term left: key and term empty, the end of the text.
int NoTerm(const CStyledString& field, char* key, CStyledString* term)
{
    key[0] = '\0';
    if (term)
        term->Empty();
    return field.GetLength();
}

// Fills term and key from field[start, start + length) and answers next.
int TakeTerm(const TermKeyContext& context, const CStyledString& field, size_t start, size_t length,
             int next, char* key, CStyledString* term, bool author)
{
    const int from = static_cast<int>(start);
    // The cut shortens the term but not next: the tail of a longer item is skipped, not filed as a
    // second term.
    const int count = std::min(static_cast<int>(length), kMaxTermLength);
    key[0] = '\0';
    if (term)
        term->AssignMid(field, from, count);
    char flattened[kKeyBufferSize];
    FlattenStyledTextForKey(field, from, count, flattened, sizeof flattened);
    if (author)
        MakeAuthorTermKey(key, flattened, context.collation, context.authorStopWords,
                          context.genericStopWords);
    else
        MakeTermKey(key, flattened, context.collation, context.genericStopWords);
    return next;
}

// A negative position counts as 0 and one past the end gives an empty view. The view points into
// the field's own text.
std::string_view Rest(const CStyledString& field, int position)
{
    const std::string& text = field.GetText();
    const size_t from = std::min(static_cast<size_t>(std::max(position, 0)), text.size());
    return std::string_view(text).substr(from);
}

// The offset at which Rest begins, to be added to bounds found in it. With 10 bytes of text,
// position 4 gives 10 - 6 = 4 and position 12 gives 10 - 0 = 10.
size_t From(const CStyledString& field, int position)
{
    return field.GetText().size() - Rest(field, position).size();
}

} // namespace

TextSpan FindTermBounds(std::string_view text)
{
    const auto separator = [](char c) { return c == '\r' || c == '\n' || c == '/'; };
    size_t begin = 0;
    // Blanks are skipped only in front. In "/ heart rate /lung" the span is 2 to 13, trailing
    // blank included; a search from 13 skips the "/" and finds "lung".
    while (begin < text.size() && (separator(text[begin]) || text[begin] == ' '))
        ++begin;
    size_t end = begin;
    while (end < text.size() && !separator(text[end]))
        ++end;
    return {begin, end};
}

int ExtractAuthorTerm(const TermKeyContext& context, const CStyledString& field, int position,
                      char* key, CStyledString* term)
{
    const size_t from = From(field, position);
    const TextSpan span = FirstTokenSpan(Rest(field, position));
    const int next = static_cast<int>(from + span.end);
    if (span.Length() == 0)
        return NoTerm(field, key, term);
    size_t start = from + span.begin;
    size_t length = span.Length();
    // Only one "=" goes, so "==X" gives "=X", and a lone "=" stays a term.
    if (length > 1 && field.GetText()[start] == '=') {
        ++start;
        --length;
    }
    return TakeTerm(context, field, start, length, next, key, term, true);
}

int ExtractKeywordTerm(const TermKeyContext& context, const CStyledString& field, int position,
                       char* key, CStyledString* term)
{
    const size_t from = From(field, position);
    const TextSpan span = FindTermBounds(Rest(field, position));
    if (span.Length() == 0)
        return NoTerm(field, key, term);
    return TakeTerm(context, field, from + span.begin, span.Length(),
                    static_cast<int>(from + span.end), key, term, false);
}

int ExtractWholeFieldTerm(const TermKeyContext& context, const CStyledString& field, int position,
                          char* key, CStyledString* term)
{
    const size_t from = From(field, position);
    const TextSpan span = FindTermBounds(Rest(field, position));
    const size_t start = from + span.begin;
    if (span.Length() == 0)
        return NoTerm(field, key, term);
    // The span served only to find the start, so later separators stay inside: "/A/B" gives the
    // term "A/B".
    return TakeTerm(context, field, start, field.GetText().size() - start, field.GetLength(), key,
                    term, false);
}

int ExtractWordPrefix(const TermKeyContext&, const CStyledString& field, int position, char* key,
                      CStyledString* term)
{
    const size_t from = From(field, position);
    const std::string_view rest = Rest(field, position);
    const TextSpan span = FirstWordSpan(rest);
    if (span.Length() == 0)
        return NoTerm(field, key, term);
    // The answer is still the end of the whole word, so the letters after the fourth do not start
    // another key.
    const size_t take = std::min(span.Length(), kWordPrefixLength);
    for (size_t k = 0; k < take; ++k)
        key[k] = static_cast<char>(FoldLetter(rest[span.begin + k]));
    key[take] = '\0';
    if (term)
        term->Empty();
    return static_cast<int>(from + span.end);
}

} // namespace qx
