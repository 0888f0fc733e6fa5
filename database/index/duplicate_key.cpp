#include "database/index/duplicate_key.h"

#include <algorithm>
#include <cstring>

#include "database/fields/call_number_key.h"
#include "database/fields/date_value.h"
#include "database/index/key_field_kinds.h"
#include "foundation/text/char_tables.h"
#include "foundation/text/stop_word_list.h"
#include "foundation/text/text_spans.h"

namespace qx {

namespace {

constexpr char kValueSeparator = '\x01';

// Gathers words into a value at the end of `out` no longer than the field's text: each word
// is cut to the room left, and no word starts once all but two bytes of that room are used.
class WordRun {
public:
    WordRun(std::string& out, size_t textLength)
        : m_out(out), m_base(out.size()), m_limit(textLength)
    {
    }

    bool Full() const { return static_cast<long>(Used()) > static_cast<long>(m_limit) - 2; }
    void Add(std::string_view word) { m_out.append(word.substr(0, m_limit - Used())); }

    void Fold()
    {
        for (size_t i = m_base; i < m_out.size(); ++i)
            m_out[i] = static_cast<char>(FoldLetter(m_out[i]));
    }

private:
    size_t Used() const { return m_out.size() - m_base; }

    std::string& m_out;
    size_t m_base;
    size_t m_limit;
};

// Adds the words of `text`, the first dropped when `stops` holds it. With `stopAtComma`,
// ends after the first word followed directly by a comma.
void AddWords(WordRun& run, std::string_view text, const StopWordList& stops, bool stopAtComma)
{
    size_t pos = 0;
    for (bool first = true; !run.Full(); first = false) {
        const TextSpan span = FirstWordSpan(text.substr(pos));
        if (span.Length() == 0)
            return;
        const std::string_view word = text.substr(pos + span.begin, span.Length());
        pos += span.end;
        if (!(first && stops.Find(word.data(), word.size()) >= 0))
            run.Add(word);
        if (stopAtComma && pos < text.size() && text[pos] == ',')
            return;
    }
}

void AppendAuthorValue(std::string& out, std::string_view text, bool lastNameOnly,
                       const DuplicateStopLists& stops)
{
    WordRun run(out, text.size());
    size_t pos = 0;
    while (!run.Full()) {
        const TextSpan token = FirstTokenSpan(text.substr(pos));
        if (token.Length() == 0)
            break;
        const std::string_view author = text.substr(pos + token.begin, token.Length());
        pos += token.end;
        // An author written "=..." is a corporate name: no personal-name rules.
        const bool corporate = author.front() == '=';
        AddWords(run, author, corporate ? stops.generic : stops.author, lastNameOnly && !corporate);
    }
    run.Fold();
}

void AppendTextValue(std::string& out, std::string_view text, const DuplicateStopLists& stops)
{
    WordRun run(out, text.size());
    AddWords(run, text, stops.generic, false);
    run.Fold();
}

// The first min(8, text length) hex digits of the packed start date; false when the text
// has no year (the field then counts as plain text).
bool AppendDateValue(std::string& out, std::string_view text, bool yearOnly)
{
    const DateValue date(text);
    if (date.start.year == 0)
        return false;
    DatePart part = date.start;
    if (yearOnly)
        part.month = part.day = 0;
    char hex[9];
    FormatHexDword(hex, PackDateKey(part, true));
    out.append(hex, std::min<size_t>(8, text.size()));
    return true;
}

// The value DuplicateFieldValue gives, appended to out.
void AppendFieldValue(std::string& out, int field, std::string_view text,
                      const DuplicateOptions& options, const DuplicateStopLists& stops)
{
    if (IsAuthorKeyField(field))
        return AppendAuthorValue(out, text, options.lastNameOnly != 0, stops);
    if (IsDateKeyField(field) && AppendDateValue(out, text, options.yearOnly != 0))
        return;
    if (field == kCallNumberKeyField) {
        const std::string key = MakeCallNumberKey(text);
        out.append(key, 0, std::min(key.size(), text.size()));
        return;
    }
    AppendTextValue(out, text, stops);
}

// Cuts the value at out[from, end) to its share: its start, middle and end slices.
void ReduceTail(std::string& out, size_t from, size_t share)
{
    const size_t size = out.size() - from;
    if (size <= share)
        return;
    const size_t third = share / 3;
    const size_t middle = size / 2 - share / 6;
    char* value = out.data() + from;
    // The middle slice starts at or after the third byte, so each slice moves down.
    std::memmove(value + third, value + middle, third);
    std::memmove(value + 2 * third, value + size - third, third);
    out.resize(from + 3 * third);
}

} // namespace

std::string DuplicateFieldValue(int field, std::string_view text, const DuplicateOptions& options,
                                const DuplicateStopLists& stops)
{
    std::string value;
    AppendFieldValue(value, field, text, options, stops);
    return value;
}

std::string MakeDuplicateKey(const DuplicateOptions& options, const DuplicateKeySource& record,
                             const DuplicateStopLists& stops)
{
    const int n = std::clamp(options.fieldCount, 0, kMaxDuplicateKeyFields);
    if (n == 0)
        return {};
    const size_t share = std::min<size_t>(256 / static_cast<size_t>(n), 63);
    // Values are built in place at the key's end and cut there to their share.
    std::string key;
    key.reserve(kMaxDuplicateKey + 1);
    for (int i = 0; i < n; ++i) {
        const int field = record.ResolveFieldRole(options.fieldCodes[static_cast<size_t>(i)]);
        if (field >= 1 && field <= 45) {
            const size_t from = key.size();
            AppendFieldValue(key, field, record.FieldText(field), options, stops);
            ReduceTail(key, from, share);
        }
        key += kValueSeparator;
    }
    key.pop_back(); // the last separator is where the NUL goes
    // Five fields or more can give more than the key's room; the tail is cut.
    if (key.size() > kMaxDuplicateKey)
        key.resize(kMaxDuplicateKey);
    return key;
}

} // namespace qx
