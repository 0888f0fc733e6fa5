#include "exchange/tagged/tagged_reader.h"

#include "exchange/tagged/tagged_values.h"

namespace qx {

namespace {

constexpr std::size_t kMaxTagLengthInLine = 16;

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

} // namespace

TaggedRecordReader::TaggedRecordReader(const TaggedConfig& config) : m_config(config) {}

bool TaggedRecordReader::SplitTagLine(std::string_view line, TagLineForm form,
                                      std::string_view& tag, std::string_view& value)
{
    std::size_t end = 0;
    while (end < line.size() && end <= kMaxTagLengthInLine && IsTagChar(line[end]))
        ++end;
    if (end == 0 || end > kMaxTagLengthInLine)
        return false;
    std::size_t i = end;
    if (form == TagLineForm::kSpace) {
        if (i < line.size() && !IsTaggedBlank(line[i]))
            return false;
    } else {
        while (i < line.size() && IsTaggedBlank(line[i]))
            ++i;
        if (i >= line.size() || line[i] != '-')
            return false;
        ++i;
    }
    // The one blank that separates the value belongs to the form, not to the value.
    if (i < line.size() && line[i] == ' ')
        ++i;
    tag = line.substr(0, end);
    value = line.substr(i);
    return true;
}

void TaggedRecordReader::AppendValue(std::string& value, std::string_view text)
{
    const std::size_t room =
        kMaxTaggedValueLength > value.size() ? kMaxTaggedValueLength - value.size() : 0;
    const std::size_t start = value.size();
    value.append(text.substr(0, room));
    for (std::size_t i = start; i < value.size(); ++i)
        if (static_cast<unsigned char>(value[i]) < 32 && value[i] != '\t')
            value[i] = ' ';
}

bool TaggedRecordReader::CompleteCurrent()
{
    const bool any = m_inRecord && !m_current.empty();
    m_inRecord = false;
    if (any)
        m_complete = std::move(m_current);
    m_current.clear();
    return any;
}

bool TaggedRecordReader::AddLine(std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (IsBlankLine(line))
        return m_config.endAtBlankLine && CompleteCurrent();

    std::string_view tag;
    std::string_view value;
    if (!SplitTagLine(line, m_config.tagLine, tag, value)) {
        const bool continues =
            (m_config.continuation == ContinuationRule::kIndent && IsTaggedBlank(line.front())) ||
            m_config.continuation == ContinuationRule::kUntagged;
        if (continues && m_inRecord && !m_current.empty()) {
            std::string& last = m_current.back().value;
            const std::string_view more = TrimTaggedBlanks(line);
            if (!last.empty() && !more.empty())
                AppendValue(last, " ");
            AppendValue(last, more);
        }
        return false;
    }

    bool completed = false;
    if (!m_config.recordStartTag.empty() && tag == m_config.recordStartTag) {
        completed = CompleteCurrent();
        m_inRecord = true;
    } else if (!m_config.recordEndTag.empty() && tag == m_config.recordEndTag) {
        return CompleteCurrent();
    } else if (!m_inRecord) {
        if (!m_config.recordStartTag.empty())
            return false;
        m_inRecord = true;
    }
    if (m_current.size() < kMaxTaggedEntries) {
        TaggedEntry entry;
        entry.tag = std::string(tag);
        AppendValue(entry.value, value);
        m_current.push_back(std::move(entry));
    }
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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (AddLine(text.substr(start, end - start)) && !take(TakeRecord()))
            return false;
        start = end + 1;
    }
    return !Finish() || take(TakeRecord());
}

} // namespace qx
