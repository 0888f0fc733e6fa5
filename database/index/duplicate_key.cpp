#include "database/index/duplicate_key.h"

#include <algorithm>

#include "database/fields/call_number_key.h"
#include "database/fields/date_value.h"
#include "database/index/key_field_kinds.h"
#include "foundation/util/char_tables.h"
#include "foundation/util/stop_word_list.h"
#include "foundation/util/text_spans.h"

namespace qx {

namespace {

constexpr char kValueSeparator = '\x01';

// Gathers words into a value no longer than the field's text: each word is cut to the room
// left, and no word starts once all but two bytes of that room are used.
class WordRun {
public:
    explicit WordRun(size_t textLength) : m_limit(textLength) {}

    bool Full() const
    {
        return static_cast<long>(m_out.size()) > static_cast<long>(m_limit) - 2;
    }
    void Add(std::string_view word) { m_out.append(word.substr(0, m_limit - m_out.size())); }

    std::string Folded()
    {
        for (char& c : m_out)
            c = static_cast<char>(FoldLetter(c));
        return std::move(m_out);
    }

private:
    size_t m_limit;
    std::string m_out;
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

std::string AuthorValue(std::string_view text, bool lastNameOnly, const DuplicateStopLists& stops)
{
    WordRun run(text.size());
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
    return run.Folded();
}

std::string TextValue(std::string_view text, const DuplicateStopLists& stops)
{
    WordRun run(text.size());
    AddWords(run, text, stops.generic, false);
    return run.Folded();
}

// The first min(8, text length) hex digits of the packed start date; false when the text
// has no year (the field then counts as plain text).
bool DateValueKey(std::string_view text, bool yearOnly, std::string& value)
{
    const DateValue date(text);
    if (date.start.year == 0)
        return false;
    DatePart part = date.start;
    if (yearOnly)
        part.month = part.day = 0;
    value = FormatHexDword(PackDateKey(part, true));
    value.resize(std::min<size_t>(8, text.size()));
    return true;
}

std::string Reduced(std::string value, size_t share)
{
    if (value.size() <= share)
        return value;
    const size_t third = share / 3;
    const size_t middle = value.size() / 2 - share / 6;
    return value.substr(0, third) + value.substr(middle, third) + value.substr(value.size() - third);
}

}  // namespace

std::string DuplicateFieldValue(int field, std::string_view text, const DuplicateOptions& options,
                                const DuplicateStopLists& stops)
{
    if (IsAuthorKeyField(field))
        return AuthorValue(text, options.lastNameOnly != 0, stops);
    if (IsDateKeyField(field)) {
        std::string value;
        if (DateValueKey(text, options.yearOnly != 0, value))
            return value;
    }
    if (field == kCallNumberKeyField) {
        std::string key = MakeCallNumberKey(text);
        key.resize(std::min(key.size(), text.size()));
        return key;
    }
    return TextValue(text, stops);
}

std::string MakeDuplicateKey(const DuplicateOptions& options, const DuplicateKeySource& record,
                             const DuplicateStopLists& stops)
{
    const int n = std::clamp(options.fieldCount, 0, kMaxDuplicateKeyFields);
    if (n == 0)
        return {};
    const size_t share = std::min<size_t>(256 / static_cast<size_t>(n), 63);
    std::string key;
    for (int i = 0; i < n; ++i) {
        const int field = record.ResolveFieldRole(options.fieldCodes[static_cast<size_t>(i)]);
        if (field >= 1 && field <= 45)
            key += Reduced(DuplicateFieldValue(field, record.FieldText(field), options, stops), share);
        key += kValueSeparator;
    }
    key.pop_back();  // the last separator is where the NUL goes
    // Five fields or more can give more than the key's room; the tail is cut.
    if (key.size() > kMaxDuplicateKey)
        key.resize(kMaxDuplicateKey);
    return key;
}

}  // namespace qx
