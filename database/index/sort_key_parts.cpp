/*
 * Builds the byte strings by which records are ordered, one part for each sort key. A role code is
 * first resolved to a field of the record, and the kind of that field picks the builder. Author
 * and title text is flattened into a fixed buffer, written word by word within the room and then
 * collated; record IDs, dates and call numbers become plain text that is only cut to length. Typed
 * search text goes through the same builders, so it can be compared with the parts of records.
 */
#include "database/index/sort_key_parts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/fields/call_number_key.h"
#include "database/fields/date_value.h"
#include "database/index/key_field_kinds.h"
#include "database/index/key_text.h"
#include "database/index/sort_order.h"
#include "database/record.h"
#include "foundation/text/stop_word_list.h"
#include "foundation/text/text_spans.h"

namespace qx {

namespace {

// Flattened text, NUL-terminated, in a buffer of the caller's.
using FlatText = std::array<char, kSortFlattenSize>;

// The view points into buffer and ends before its NUL, so buffer must outlive it. The word scan
// relies on that NUL.
std::string_view Flatten(const CStyledString& text, FlatText& buffer)
{
    FlattenStyledTextForKey(text, buffer.data(), buffer.size());
    return buffer.data();
}

// Makes the collation key in a scratch buffer and returns a copy up to its NUL. Here room counts
// the NUL, as it does for the builders.
std::string Collated(const std::string& text, size_t room, const SortKeyContext& context)
{
    if (room == 0)
        return {};
    // Keys fit a part's room; a larger room (never needed by an item) takes the heap.
    std::array<char, kKeyBufferSize> local;
    std::vector<char> heap;
    char* key = local.data();
    if (room > local.size()) {
        heap.resize(room);
        key = heap.data();
    }
    context.sort.MakeSortKey(key, room, text.c_str(), kSortKeyNoLevel3);
    return key;
}

// Builds key text no longer than room - 1 bytes: words are cut to the room left, and the
// caller stops once all but three bytes are used.
class KeyTextWriter {
public:
    // The limit leaves out the NUL. Room 0 is handled apart because room - 1 would wrap to a huge
    // unsigned value.
    explicit KeyTextWriter(size_t room) : m_limit(room == 0 ? 0 : room - 1)
    {
        m_out.reserve(m_limit);
    }

    // Written as a sum because m_limit - 2 would wrap for tiny rooms. Room 128 gives limit 127 and
    // is full from 125 bytes on; a room of 3 or less is full from the start and takes no words.
    bool Full() const { return m_out.size() + 3 >= m_limit + 1; } // m - 3 bytes or more written
    // Each append is cut to what is left, so the size never passes m_limit and the subtraction
    // cannot wrap.
    void Append(std::string_view bytes) { m_out.append(bytes.substr(0, m_limit - m_out.size())); }
    const std::string& Text() const { return m_out; }

private:
    size_t m_limit;
    std::string m_out;
};

// The words of flattened text (ending at its NUL) from `text`, a leading one dropped when
// `stops` holds it. With stopAtComma, stops after a word followed directly by a comma.
void AppendWords(KeyTextWriter& writer, std::string_view text, const StopWordList& stops,
                 bool stopAtComma)
{
    size_t pos = 0;
    bool wroteWord = false;
    for (bool first = true; !writer.Full(); first = false) {
        // The scan starts at pos and runs up to the NUL, so the span it gives is relative to pos.
        const TextSpan span = FindWordBounds(text.data() + pos);
        if (span.Length() == 0)
            return;
        const std::string_view word(text.data() + pos + span.begin, span.Length());
        pos += span.end;
        // Only the very first word can be dropped, even if the next is a stop word too. With "the"
        // in the list, "The Old Man" gives "Old Man"; wroteWord is still false at "Old", so no
        // blank leads the text.
        if (!(first && stops.Find(word.data(), word.size()) >= 0)) {
            if (wroteWord)
                writer.Append(" ");
            writer.Append(word);
            wroteWord = true;
        }
        // The comma must follow the word directly: "de la Cruz, Ana" stops after "Cruz" and keeps
        // the whole last name.
        if (stopAtComma && pos < text.size() && text[pos] == ',')
            return;
    }
}

} // namespace

int ResolveRecordField(const DBRecord& record, int code)
{
    if (code < 250)
        return code;
    // Roles are kept as negative numbers, the code read as a signed byte: 255 becomes -1, 253
    // becomes -3 and 250 becomes -6.
    const int role = static_cast<int8_t>(static_cast<uint8_t>(code));
    for (const RoleFieldLists& lists : RecordRoleFieldLists()) {
        if (lists.role != role)
            continue;
        for (int field : lists.resolveFields)
            if (!record.GetField(field).IsEmpty())
                return field;
        // With every listed field empty, the first one still gives the caller a valid field
        // number, whose text is empty.
        return lists.resolveFields.front();
    }
    // Codes without a role list come back unchanged; the workform code 252 is one that
    // MakeRecordSortPart expects in this form.
    return code;
}

std::string MakeAuthorSortPart(const CStyledString& text, size_t room,
                               const SortKeyContext& context)
{
    FlatText buffer;
    const std::string_view flat = Flatten(text, buffer);
    KeyTextWriter writer(room);
    size_t pos = 0;
    FlatText authorBuffer; // one author, NUL-terminated for the word scan
    for (bool first = true; !writer.Full(); first = false) {
        const TextSpan token = FirstTokenSpan(flat.substr(pos));
        if (token.Length() == 0)
            break;
        const std::string_view author = flat.substr(pos + token.begin, token.Length());
        // An author is a piece of the flattened text, which has at most 127 bytes, so the NUL
        // below fits. It keeps the word scan from running on into the next author.
        std::copy(author.begin(), author.end(), authorBuffer.begin());
        authorBuffer[author.size()] = '\0';
        pos += token.end;
        if (!first)
            writer.Append("\x01");
        // "=..." is a corporate author: no personal-name rules.
        const bool corporate = author.front() == '=';
        // A corporate name may hold commas of its own, so the last-name rule is switched off and
        // all its words are used.
        AppendWords(writer, std::string_view(authorBuffer.data(), author.size()),
                    corporate ? context.genericStops : context.authorStops,
                    context.lastNameOnly && !corporate);
        if (context.firstAuthorOnly)
            break;
    }
    return Collated(writer.Text(), room, context);
}

std::string MakeTitleSortPart(const CStyledString& text, size_t room, const SortKeyContext& context)
{
    FlatText buffer;
    KeyTextWriter writer(room);
    AppendWords(writer, Flatten(text, buffer), context.genericStops, false);
    return Collated(writer.Text(), room, context);
}

std::string MakeRecordIdSortPart(const CStyledString& id, size_t room,
                                 const SortKeyContext& context)
{
    const std::string& text = id.GetText();
    // An empty ID passes this test and becomes twenty zeros.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return MakeTitleSortPart(id, room, context);
    // Equal length makes byte order agree with numeric order: 9 comes before 10 once both are
    // padded. The full part needs a room of 21.
    std::string part = PadLeft(text, kRecordIdDigits, '0');
    part.resize(std::min(part.size(), room == 0 ? 0 : room - 1));
    return part;
}

std::string MakeDateSortPart(const CStyledString& text, size_t room, const SortKeyContext& context)
{
    const DateValue date(text.GetText());
    // Year 0 means that no year was found; the text is then ordered by its words.
    if (date.start.year == 0)
        return MakeTitleSortPart(text, room, context);
    DatePart start = date.start;
    if (context.yearOnly)
        start.month = start.day = 0;
    // Eight digits for each date keep the parts comparable byte by byte. A range has sixteen, so a
    // single date comes before a range with the same start.
    std::string part = FormatHexDword(PackDateKey(start));
    if (date.range)
        part += FormatHexDword(PackDateKey(date.end));
    part.resize(std::min(part.size(), room == 0 ? 0 : room - 1));
    return part;
}

std::string MakeCallNumberSortPart(std::string_view text, size_t room)
{
    std::string part = MakeCallNumberKey(text);
    part.resize(std::min(part.size(), room == 0 ? 0 : room - 1));
    return part;
}

std::string MakeRecordSortPart(const DBRecord& record, int field, size_t room,
                               const SortKeyContext& context, const std::string& workformName)
{
    // The two pseudo-fields must be tested before the range check, which would turn them away.
    if (field == kSortKeyRecordId)
        return MakeRecordIdSortPart(record.GetRecordId(), room, context);
    if (field == kSortKeyWorkform)
        return MakeTitleSortPart(CStyledString(workformName), room, context);
    // Role codes such as 255 end here with an empty part, so the caller has to run
    // ResolveRecordField first.
    if (field < 1 || field > kRecordFieldCount)
        return {};
    const CStyledString& text = record.GetField(field);
    if (IsAuthorKeyField(field))
        return MakeAuthorSortPart(text, room, context);
    if (IsDateKeyField(field))
        return MakeDateSortPart(text, room, context);
    if (field == kCallNumberKeyField)
        return MakeCallNumberSortPart(text.GetText(), room);
    return MakeTitleSortPart(text, room, context);
}

std::string MakeSearchSortPart(int code, std::string_view text, size_t room,
                               const SortKeyContext& context)
{
    const CStyledString styled{std::string(text)};
    if (code == kSortKeyRecordId)
        return MakeRecordIdSortPart(styled, room, context);
    // There is no record here to resolve a role against, so role codes are matched directly, and
    // 250 is read as author text.
    if (IsAuthorKeyField(code) || code == kSortKeyAuthorTitle || code == kSortKeyAuthor)
        return MakeAuthorSortPart(styled, room, context);
    if (IsDateKeyField(code) || code == kSortKeyDate)
        return MakeDateSortPart(styled, room, context);
    if (code == kCallNumberKeyField)
        return MakeCallNumberSortPart(text, room);
    return MakeTitleSortPart(styled, room, context);
}

} // namespace qx
