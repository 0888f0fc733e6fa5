/*
 * Applies the global edit rules to one record or one styled field at a time; the only state kept
 * between calls is a lower-case table. The record functions pick the fields that take part, build
 * each new value whole and then store it with SetField, asking the separator functions whether the
 * joined pieces need something between them. Replacement runs apart from these: a loop searches
 * from a moving position, widens a match that is to vanish, and edits the styled text in place.
 */
#include "database/global_edit/global_edit_rules.h"

#include <array>

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "foundation/text/char_tables.h"

namespace qx {

namespace {

// Built on the first call and shared afterwards, so folding a character during a search costs one
// array lookup.
const std::array<char, 256>& LowerTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = CharToLower(static_cast<char>(c));
        return t;
    }();
    return table;
}

bool IsWordChar(char c)
{
    return IsLetterOrDigitChar(c);
}

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The length of the line break at `at` (a carriage return and line feed pair counts as one
// break), 0 when there is none.
size_t BreakAt(std::string_view text, size_t at)
{
    if (at >= text.size() || !IsBreak(text[at]))
        return 0;
    // Only "\r\n" is a pair; "\n\r" counts as two breaks, of which this measures the first.
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// The length of the line break that ends just before `at`, not reaching before `floor`.
size_t BreakBefore(std::string_view text, size_t at, size_t floor)
{
    if (at <= floor || !IsBreak(text[at - 1]))
        return 0;
    // The test against `floor` comes before text[at - 2] is read: with at = 1 and floor = 0 that
    // index would wrap around.
    return text[at - 1] == '\n' && at - 1 > floor && text[at - 2] == '\r' ? 2 : 1;
}

bool PieceAt(std::string_view text, size_t at, std::string_view piece)
{
    // substr throws when its position lies past the end, so `at` is checked first; at == size is
    // allowed and gives an empty rest.
    return at <= text.size() && BeginsWith(text.substr(at), piece);
}

bool PieceBefore(std::string_view text, size_t at, size_t floor, std::string_view piece)
{
    return at >= floor + piece.size() && EndsWith(text.substr(0, at), piece);
}

// Widens [start, end) of an empty replacement so that no stray separator stays behind.
// Nothing before `floor` (text already replaced) is looked at or taken.
void WidenRemoval(std::string_view t, size_t floor, int field, size_t& start, size_t& end)
{
    const size_t n = t.size();
    const auto before = [&](std::string_view set) {
        return start > floor && set.find(t[start - 1]) != std::string_view::npos;
    };
    const auto after = [&](std::string_view set) {
        return end < n && set.find(t[end]) != std::string_view::npos;
    };
    // Blanks go first, since the separator tests below look at the ends as moved here. Taking
    // "old" [4, 7) out of "red old cat" also takes the blank after it and leaves "red cat"; taking
    // "cat" [8, 11), the last word, takes the blank before it and leaves "red old".
    if (start == floor || before(" \r\n/")) {
        if (after(" "))
            ++end;
        else if (before(" ") && (end == n || after("\r\n/")))
            --start;
    }
    if (IsAuthorField(field)) {
        // Holds only when the removed text began a name; a match further inside a name leaves the
        // separators alone. Removing "Bob" [5, 8) from "Ann//Bob//Cy" extends the end to 10 and
        // leaves "Ann//Cy".
        if (start == floor || BreakBefore(t, start, floor) > 0 ||
            PieceBefore(t, start, floor, "//")) {
            if (const size_t br = BreakAt(t, end))
                end += br;
            else if (PieceAt(t, end, "//"))
                end += 2;
            else if (end == n) {
                // The last name has no separator behind it, so the one in front goes: "Ann//Bob"
                // without "Bob" becomes "Ann". One before `floor` stays.
                if (const size_t bb = BreakBefore(t, start, floor))
                    start -= bb;
                else if (PieceBefore(t, start, floor, "//"))
                    start -= 2;
            }
        }
    } else if (field == kKeywordField) {
        // The same rule with a single slash: "a/b/c" without "b" becomes "a/c".
        if (start == floor || before("\r\n/")) {
            if (const size_t br = BreakAt(t, end))
                end += br;
            else if (after("/"))
                ++end;
            else if (end == n) {
                if (const size_t bb = BreakBefore(t, start, floor))
                    start -= bb;
                else if (before("/"))
                    --start;
            }
        }
    }
}

} // namespace

bool IsAuthorField(int field)
{
    return field == 1 || field == 7 || field == 16 || field == 30;
}

std::string_view FieldSeparator(int field)
{
    if (IsAuthorField(field))
        return "//";
    return field == kKeywordField ? "/" : " ";
}

bool BeginsWith(std::string_view text, std::string_view piece)
{
    return text.size() >= piece.size() && text.substr(0, piece.size()) == piece;
}

bool EndsWith(std::string_view text, std::string_view piece)
{
    // The size test must come first, or the unsigned subtraction would wrap for a piece longer
    // than the text.
    return text.size() >= piece.size() && text.substr(text.size() - piece.size()) == piece;
}

std::string_view GlobalEditSeparator(GlobalEditMode mode, std::string_view text,
                                     std::string_view fieldText, int field)
{
    if (fieldText.empty())
        return {};
    const std::string_view separator = FieldSeparator(field);
    const bool meet = mode == GlobalEditMode::addToBeginning
                          ? EndsWith(text, separator) || BeginsWith(fieldText, separator)
                          : BeginsWith(text, separator) || EndsWith(fieldText, separator);
    // The view refers to a string literal, so it stays valid after the call.
    return meet ? std::string_view() : separator;
}

std::string_view MoveFieldSeparator(MoveFieldMode mode, std::string_view from, std::string_view to,
                                    int toField)
{
    if (to.empty())
        return {};
    const std::string_view separator = FieldSeparator(toField);
    // The order of the joined pieces decides which ends are looked at: `from` stands first when
    // moving to the beginning, `to` when moving to the end.
    const bool meet = mode == MoveFieldMode::moveToBeginning
                          ? EndsWith(from, separator) || BeginsWith(to, separator)
                          : EndsWith(to, separator) || BeginsWith(from, separator);
    return meet ? std::string_view() : separator;
}

bool FindWholeWord(std::string_view text, std::string_view find, bool wholeWords, bool matchCase,
                   size_t& start, size_t& end)
{
    // Ruling out a longer find text also keeps the unsigned `last` below from wrapping.
    if (find.empty() || text.empty() || find.size() > text.size())
        return false;
    const auto& lower = LowerTable();
    // The cast keeps characters from 0x80 up from becoming negative indexes where char is signed.
    const auto fold = [&](char c) { return matchCase ? c : lower[static_cast<unsigned char>(c)]; };
    const char first = fold(find[0]);
    const size_t last = text.size() - find.size();
    for (size_t at = 0; at <= last; ++at) {
        if (fold(text[at]) != first)
            continue;
        size_t k = 1;
        while (k < find.size() && fold(text[at + k]) == fold(find[k]))
            ++k;
        if (k < find.size())
            continue;
        const size_t stop = at + find.size();
        if (wholeWords) {
            // Looking for "cat" in "concat cat", the occurrence at 3 fails because "n" and "c" are
            // both word characters; the one at 7 passes and gives [7, 10).
            const bool startOk = at == 0 || !IsWordChar(text[at - 1]) || !IsWordChar(text[at]);
            const bool endOk =
                stop == text.size() || !IsWordChar(text[stop]) || !IsWordChar(text[stop - 1]);
            if (!startOk || !endOk)
                continue;
        }
        start = at;
        end = stop;
        return true;
    }
    return false;
}

int ReplaceAllInField(CStyledString& value, int field, const FindReplaceOptions& options)
{
    int replaced = 0;
    size_t p = 0;
    while (p < value.GetText().size()) {
        // Taken anew on each pass, because ReplaceRange changes the text an earlier view referred
        // to.
        const std::string_view text = value.GetText();
        size_t start = 0, end = 0;
        if (!FindWholeWord(text.substr(p), options.find, options.wholeWords, options.matchCase,
                           start, end))
            break;
        // The search saw only the text from p on, so its positions are shifted back to the whole
        // field.
        start += p;
        end += p;
        // p serves as the floor, so widening cannot eat into text already dealt with.
        if (options.replace.empty())
            WidenRemoval(text, p, field, start, end);
        value.ReplaceRange(static_cast<int>(start), static_cast<int>(end), options.replace.data(),
                           static_cast<int>(options.replace.size()));
        // Replacing "a" by "aa" in "aba" gives "aaba" with p = 2, then "aabaa" with p = 5, which
        // ends the loop with 2 replaced.
        ++replaced;
        // From the start of the replaced range, which widening may have moved left.
        p = start + options.replace.size();
    }
    return replaced;
}

bool ApplyGlobalEdit(DBRecord& record, const FieldSet& fields, GlobalEditMode mode,
                     const std::string& text, const WorkformListBase& workforms)
{
    bool tookPart = false;
    for (int n = 1; n <= kRecordFieldCount; ++n) {
        if (!fields.Contains(n))
            continue;
        // Clearing skips the workform test, so it also empties selected fields the record's
        // workform does not use.
        if (mode != GlobalEditMode::clearField && !workforms.IsFieldUsed(record.GetWorkform(), n))
            continue;
        tookPart = true;
        const CStyledString& old = record.GetField(n);
        CStyledString value;
        switch (mode) {
        case GlobalEditMode::addToBeginning: {
            const std::string_view separator = GlobalEditSeparator(mode, text, old.GetText(), n);
            value = CStyledString(text) + CStyledString(std::string(separator)) + old;
            break;
        }
        case GlobalEditMode::addToEnd:
            value = old;
            value.AppendText(std::string(GlobalEditSeparator(mode, text, old.GetText(), n)));
            value.AppendText(text);
            break;
        case GlobalEditMode::replaceField:
            value = CStyledString(text);
            break;
        // `value` stays as constructed, so SetField below stores an empty text.
        case GlobalEditMode::clearField:
            break;
        }
        record.SetField(n, value);
    }
    return tookPart;
}

bool ApplyMoveField(DBRecord& record, int from, int to, MoveFieldMode mode,
                    const WorkformListBase& workforms)
{
    const auto isField = [](int n) { return n >= 1 && n <= kRecordFieldCount; };
    // Equal fields must be turned away: the last step empties `from` and would wipe out the text
    // just moved.
    if (!isField(from) || !isField(to) || from == to)
        return false;
    // Only the target is tested; text can be moved out of a field the workform does not use.
    if (!workforms.IsFieldUsed(record.GetWorkform(), to))
        return false;
    const CStyledString source = record.GetField(from);
    // With replaceTarget an empty source goes on, and the target ends up empty too.
    if (source.IsEmpty() && mode != MoveFieldMode::replaceTarget)
        return false;
    const CStyledString& target = record.GetField(to);
    CStyledString value;
    switch (mode) {
    case MoveFieldMode::moveToBeginning:
        value = source;
        value.AppendText(
            std::string(MoveFieldSeparator(mode, source.GetText(), target.GetText(), to)));
        value += target;
        break;
    case MoveFieldMode::moveToEnd:
        value = target;
        value.AppendText(
            std::string(MoveFieldSeparator(mode, source.GetText(), target.GetText(), to)));
        value += source;
        break;
    case MoveFieldMode::replaceTarget:
        value = source;
        break;
    }
    // `value` is complete by now, so `target` is not read after its field changes. The source is
    // emptied only once the target holds the text.
    record.SetField(to, value);
    record.SetField(from, CStyledString());
    return true;
}

std::string ShowLineBreakEscapes(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    // Each character is translated by itself, so a "\r\n" pair shows as "^p^l"; a caret already in
    // the text is copied unchanged.
    for (char c : text) {
        if (c == '\t')
            shown += "^t";
        else if (c == '\r')
            shown += "^p";
        else if (c == '\n')
            shown += "^l";
        else
            shown += c;
    }
    return shown;
}

} // namespace qx
