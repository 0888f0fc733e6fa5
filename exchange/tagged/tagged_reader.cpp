/*
 * Cuts tagged text into records with a small state machine fed one line at a time. A tag line
 * passes the ignore, start, end and outside-a-record tests in that order before it is stored; an
 * untagged line opens a record through the leader tag, continues the last value, is kept as broken
 * or is dropped. Entries gather in the open record and move to a separate slot when a boundary
 * closes it, so the line that closes one record can already open the next. The caller must take a
 * finished record before feeding another line, and finish the input to get the last one.
 */
#include "exchange/tagged/tagged_reader.h"

#include "exchange/tagged/tagged_text_source.h"
#include "exchange/tagged/tagged_values.h"

namespace qx {

namespace {

constexpr std::size_t kMaxTagLengthInLine = 16;
// Also the index at which the dash of a well-formed line stands.
constexpr std::size_t kMedlineTagColumns = 4;

bool IsTagChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsBlankLine(std::string_view line)
{
    for (const char c : line)
        if (!IsTaggedBlank(c))
            return false;
    return true;
}

// Stops counting at `limit`. Callers that must refuse overlong tags ask for one more than they
// accept, so a run of 17 shows as 17 and does not pass as a tag of 16.
std::size_t TagCharsAt(std::string_view line, std::size_t start, std::size_t limit)
{
    std::size_t end = start;
    while (end < line.size() && end - start < limit && IsTagChar(line[end]))
        ++end;
    return end - start;
}

// The value after a separator at `at`: the line ends there, or one blank follows and the value
// after it. False when anything else follows, unless `loose` (the fixed-column forms, whose
// tag is known by its columns): then the value may follow the separator directly.
bool ValueAfter(std::string_view line, std::size_t at, std::string_view& value, bool loose = false)
{
    // `at` may equal the line's length but not pass it. A tag with nothing after it is still a tag
    // line.
    if (at == line.size()) {
        value = {};
        return true;
    }
    if (line[at] != ' ' && line[at] != '\t') {
        if (!loose)
            return false;
        value = line.substr(at);
        return true;
    }
    // Only one blank belongs to the separator; further ones stay in the value.
    value = line.substr(at + 1);
    return true;
}

// A MEDLINE line whose dash is out of its column ("SO- value", "TI   - value"): the tag and
// value it was meant to hold; false for a line without a tag and dash at its start.
bool SalvageMedlineLine(std::string_view line, std::string_view& tag, std::string_view& value)
{
    const std::size_t length = TagCharsAt(line, 0, kMedlineTagColumns + 1);
    if (length < 2 || length > kMedlineTagColumns)
        return false;
    std::size_t i = length;
    while (i < line.size() && IsTaggedBlank(line[i]))
        ++i;
    // The dash may stand at index 6 at most: "TI   - value" has it at 5, "SO- value" at 2, and
    // both give "value".
    if (i >= line.size() || line[i] != '-' || i > kMedlineTagColumns + 2)
        return false;
    tag = line.substr(0, length);
    return ValueAfter(line, i + 1, value, true);
}

} // namespace

TaggedRecordReader::TaggedRecordReader(const TaggedConfig& config) : m_config(config) {}

// `tag` and `value` are views into `line` and count only when the answer is true: some forms set
// `tag` before checking what follows the separator, so a refused line may leave it changed.
bool TaggedRecordReader::SplitTagLine(std::string_view line, const TaggedConfig& config,
                                      std::string_view& tag, std::string_view& value)
{
    switch (config.tagLine) {
    case TagLineForm::kRis:
        // "TY  - JOUR"; "ER  -" without its trailing blank too.
        if (line.size() < 5 || !IsTagChar(line[0]) || !IsTagChar(line[1]) || line[2] != ' ' ||
            line[3] != ' ' || line[4] != '-')
            return false;
        tag = line.substr(0, 2);
        return ValueAfter(line, 5, value, true);
    case TagLineForm::kMedline: {
        // "PMID- 1", "FAU - Name", "TI  - Title": the tag padded to four columns, then "-".
        const std::size_t length = TagCharsAt(line, 0, kMedlineTagColumns);
        if (length < 2 || line.size() <= kMedlineTagColumns || line[kMedlineTagColumns] != '-')
            return false;
        // The columns between tag and dash must be blank, so "AB C- x" is no tag line.
        for (std::size_t i = length; i < kMedlineTagColumns; ++i)
            if (line[i] != ' ')
                return false;
        tag = line.substr(0, length);
        return ValueAfter(line, kMedlineTagColumns + 1, value, true);
    }
    case TagLineForm::kSpace: {
        // With a set width the tag must be just that long. For width 2, "AU Smith" splits into
        // "AU" and "Smith", while "DNA repair" shows three tag characters and is refused.
        const std::size_t limit = config.tagWidth ? config.tagWidth : kMaxTagLengthInLine;
        const std::size_t length = TagCharsAt(line, 0, limit + 1);
        if (length == 0 || length > limit || (config.tagWidth && length != config.tagWidth))
            return false;
        tag = line.substr(0, length);
        return ValueAfter(line, length, value);
    }
    case TagLineForm::kPercent:
        // "%A Smith": "%" and one character.
        if (line.size() < 2 || line[0] != '%' || IsTaggedBlank(line[1]))
            return false;
        // The percent sign stays part of the tag: "%A", not "A".
        tag = line.substr(0, 2);
        return ValueAfter(line, 2, value);
    case TagLineForm::kEquals: {
        // "=245  10$aTitle", "=LDR  00714cam": "=", three characters, two blanks.
        if (line.size() < 4 || line[0] != '=' || TagCharsAt(line, 1, 3) != 3)
            return false;
        tag = line.substr(1, 3);
        if (line.size() == 4) {
            value = {};
            return true;
        }
        if (line[4] != ' ')
            return false;
        // Drops two blanks at most, since a third can be a blank MARC indicator: "=245   0$aTitle"
        // keeps " 0$aTitle". In a line of five characters the value starts at the line's end and
        // is empty.
        value = line.substr(line.size() > 5 && line[5] == ' ' ? 6 : 5);
        return true;
    }
    case TagLineForm::kDash:
        break;
    }
    const std::size_t length = TagCharsAt(line, 0, kMaxTagLengthInLine + 1);
    if (length == 0 || length > kMaxTagLengthInLine)
        return false;
    // Any number of blanks may stand before the dash, but text after it needs a blank first:
    // "NF-kappa B" fails at the "k".
    std::size_t i = length;
    while (i < line.size() && IsTaggedBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != '-')
        return false;
    tag = line.substr(0, length);
    return ValueAfter(line, i + 1, value);
}

void TaggedRecordReader::AppendValue(TaggedEntry& entry, std::string_view text)
{
    std::string& value = entry.value;
    // The sizes are unsigned, so a full value must give 0 here and not a wrapped difference.
    const std::size_t room =
        kMaxTaggedValueLength > value.size() ? kMaxTaggedValueLength - value.size() : 0;
    if (text.size() > room)
        entry.cut = true;
    const std::size_t start = value.size();
    value.append(text.substr(0, room));
    // Only the added text is changed; a pass over the whole value would turn the line feeds
    // AddLine puts between lines into blanks.
    for (std::size_t i = start; i < value.size(); ++i)
        if (static_cast<unsigned char>(value[i]) < 32 && value[i] != '\t')
            value[i] = ' ';
}

// Resets the record flags even when there is nothing to hand over. m_complete is written only for
// a record with entries, so a second end line in a row answers false.
bool TaggedRecordReader::CompleteCurrent()
{
    const bool any = m_inRecord && !m_current.empty();
    m_inRecord = false;
    m_skipping = false;
    m_holdsStart = false;
    if (any)
        m_complete = std::move(m_current);
    m_current.clear();
    return any;
}

void TaggedRecordReader::AddEntry(std::string_view tag, std::string_view value, bool broken)
{
    m_skipping = false;
    if (m_current.size() >= kMaxTaggedEntries)
        return;
    TaggedEntry entry;
    entry.tag = std::string(tag);
    entry.broken = broken;
    entry.line = m_lineNumber;
    AppendValue(entry, value);
    m_current.push_back(std::move(entry));
}

bool TaggedRecordReader::AddLine(std::string_view line)
{
    // Counted before any return, so blank and skipped lines keep the numbers in step with the
    // input.
    ++m_lineNumber;
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // Past this point the line holds at least one character, which line.front() below relies on.
    if (IsBlankLine(line))
        return m_config.endAtBlankLine && CompleteCurrent();

    std::string_view tag;
    std::string_view value;
    if (!SplitTagLine(line, m_config, tag, value)) {
        // Tested before the continuation rule, because outside a record an untagged line is
        // dropped further down.
        if (!m_inRecord && !m_config.leaderTag.empty()) {
            m_inRecord = true;
            AddEntry(m_config.leaderTag, TrimTaggedBlanks(line));
            return false;
        }
        const bool continues =
            (m_config.continuation == ContinuationRule::kIndent && IsTaggedBlank(line.front())) ||
            m_config.continuation == ContinuationRule::kUntagged;
        if (continues) {
            if (!m_skipping && m_inRecord && !m_current.empty()) {
                TaggedEntry& last = m_current.back();
                const std::string_view more = TrimTaggedBlanks(line);
                while (!last.value.empty() && IsTaggedBlank(last.value.back()))
                    last.value.pop_back();
                // The line feed goes only between two texts that both hold something, so an empty
                // tag line followed by text gives the text alone.
                if (!last.value.empty() && !more.empty() &&
                    last.value.size() < kMaxTaggedValueLength)
                    last.value += '\n';
                AppendValue(last, more);
            }
            return false;
        }
        // Outside a record such lines are a file's headers and notes.
        if (!m_inRecord)
            return false;
        // A salvaged line goes on below like any tag line, so ignored and boundary tags work for
        // it too.
        if (m_config.tagLine != TagLineForm::kMedline || !SalvageMedlineLine(line, tag, value)) {
            AddEntry({}, TrimTaggedBlanks(line), true);
            return false;
        }
    }

    // Comes before the boundary tests, so an ignored tag neither opens nor closes a record.
    if (m_config.IsIgnored(tag)) {
        m_skipping = true;
        return false;
    }
    bool completed = false;
    // With recordStartRepeated, an open record without a start tag takes the first one in. Take
    // lines A, T, B, T with start tag T not required: A opens a record, T and B join it, and the
    // second T closes it. Without the setting the first T already closes the record holding A.
    if (!m_config.recordStartTag.empty() && tag == m_config.recordStartTag &&
        !(m_config.recordStartRepeated && m_inRecord && !m_holdsStart)) {
        completed = CompleteCurrent();
        m_inRecord = true;
        m_holdsStart = true;
    } else if (!m_config.recordStartTag.empty() && tag == m_config.recordStartTag) {
        m_holdsStart = true;
    } else if (!m_config.recordEndTag.empty() && tag == m_config.recordEndTag) {
        // An end line opens no record: a record holding only it is nothing.
        return CompleteCurrent();
    } else if (!m_inRecord) {
        if (m_config.recordStartRequired) {
            m_skipping = true;
            ++m_skippedTagLines.count;
            if (m_skippedTagLines.lines.size() < SkippedTagLines::kNamed)
                m_skippedTagLines.lines.push_back(m_lineNumber);
            return false;
        }
        m_inRecord = true;
    }
    AddEntry(tag, value);
    return completed;
}

bool TaggedRecordReader::Finish()
{
    return CompleteCurrent();
}

TaggedRecordText TaggedRecordReader::TakeRecord()
{
    TaggedRecordText record = std::move(m_complete);
    m_complete.clear();
    return record;
}

bool TaggedRecordReader::ReadText(std::string_view text,
                                  const std::function<bool(TaggedRecordText)>& take)
{
    // ForEachTextLine returns nothing, so the flag carries the stop out of it. After a stop,
    // Finish is not called and the open record stays in the reader.
    bool stopped = false;
    ForEachTextLine(text, [&](std::string_view line) {
        if (AddLine(line) && !take(TakeRecord()))
            stopped = true;
        return !stopped;
    });
    if (stopped)
        return false;
    return !Finish() || take(TakeRecord());
}

} // namespace qx
