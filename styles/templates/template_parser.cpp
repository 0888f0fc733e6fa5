/*
 * Cuts a template into elements in one left-to-right pass. Run sends each group mark or separator
 * to its own handler and everything else to OnOther, which looks for a token first and treats the
 * rest as text. No text is copied: a handler ends the text that the previous element has open,
 * then appends its own element, while m_pending remembers where text after a separator began until
 * its owner is known. ParseTemplate runs the parser on a list's own vector and then stores the
 * error.
 */
#include "styles/templates/template_parser.h"

namespace qx {

// ParseTemplate appends, so a list that is used again needs this first.
void TemplateElementList::Clear()
{
    m_elements.clear();
    m_error = TemplateParseError::None;
    m_errorPosition = 0;
}

namespace {

class TemplateParser {
public:
    TemplateParser(const TemplateTokenTable& table, const std::string& text,
                   std::vector<TemplateElement>& elements)
        : m_table(table), m_text(text), m_elements(elements)
    {
    }

    // Runs over the whole text; answers the error and its position.
    std::pair<TemplateParseError, std::size_t> Run();

private:
    void Append(TemplateElementKind kind, std::size_t p1, std::size_t p2, std::size_t p3 = 0,
                std::size_t p4 = 0, TemplateCode code = TemplateCode::RecordId)
    {
        m_elements.push_back(TemplateElement{kind, code, p1, p2, p3, p4});
    }

    // Ends the text that the last element has open at `x`.
    void CloseLast(std::size_t x)
    {
        if (m_elements.empty())
            return;
        TemplateElement& last = m_elements.back();
        switch (last.kind) {
        case TemplateElementKind::FieldToken:
            last.p4 = x;
            break;
        case TemplateElementKind::GroupStart:
            last.p3 = x;
            m_pending = kNone;
            break;
        case TemplateElementKind::LiteralText:
            last.p2 = x;
            m_pending = kNone;
            break;
        // Group ends and separators own no following text. A pending position survives here, so
        // that the token or group end that comes next can still take it as its start.
        default:
            break;
        }
    }

    // A separator position is pending from a | until something consumes the text after it.
    bool HasPending() const { return m_pending != kNone; }
    // In "<Title>|, <Date>" the separator at 7 makes 8 pending, so the date token at 10 gets p1 =
    // 8 and the ", " becomes its leading text. With nothing pending the leading text is empty.
    std::size_t PendingOr(std::size_t position) const
    {
        return HasPending() ? m_pending : position;
    }

    void OnGroupStart(std::size_t position);
    void OnGroupEnd(std::size_t position);
    void OnSeparator(std::size_t position);
    // Answers the position after what was consumed.
    std::size_t OnOther(std::size_t position);

    const TemplateTokenTable& m_table;
    const std::string& m_text;
    std::vector<TemplateElement>& m_elements;

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr int kNoKind = -1;

    int m_depth = 0;
    int m_lastKind = kNoKind; // kind of the last element that changed the text state
    std::size_t m_pending = kNone;
    TemplateParseError m_error = TemplateParseError::None;
    std::size_t m_errorPosition = 0;
};

void TemplateParser::OnGroupStart(std::size_t position)
{
    CloseLast(position);
    ++m_depth;
    Append(TemplateElementKind::GroupStart, position, position + 1, position + 1);
    m_lastKind = static_cast<int>(TemplateElementKind::GroupStart);
}

void TemplateParser::OnGroupEnd(std::size_t position)
{
    if (m_depth == 0) {
        m_error = TemplateParseError::GroupEndWithoutStart;
        m_errorPosition = position;
        return;
    }
    // Must come before the Append, which makes the group end the last element. In "«<Title>|)»"
    // the separator left 9 pending, so the closing text is 9..10.
    CloseLast(position);
    --m_depth;
    Append(TemplateElementKind::GroupEnd, PendingOr(position), position, position + 1);
    m_pending = kNone;
    m_lastKind = static_cast<int>(TemplateElementKind::GroupEnd);
}

void TemplateParser::OnSeparator(std::size_t position)
{
    bool textBetweenSeparators = true;
    if (!m_elements.empty()) {
        TemplateElement& last = m_elements.back();
        if (last.kind == TemplateElementKind::FieldToken) {
            last.p4 = position;
        } else if (last.kind == TemplateElementKind::GroupStart) {
            last.p3 = position;
            textBetweenSeparators = false;
        } else if (last.kind == TemplateElementKind::LiteralText) {
            last.p2 = position;
            textBetweenSeparators = false;
        }
    }
    // Text between two separators that held no token always prints.
    if (textBetweenSeparators && HasPending() && position != 0) {
        Append(TemplateElementKind::LiteralText, m_pending, position);
        m_lastKind = static_cast<int>(TemplateElementKind::LiteralText);
    }
    // Set only after the literal above has used the old value. A text that ends in a separator
    // gets an empty literal at its end, as "a|" does with 2..2.
    m_pending = position + 1;
    Append(TemplateElementKind::FieldSeparator, position, position + 1);
}

std::size_t TemplateParser::OnOther(std::size_t position)
{
    // A token starts with "<", so a backslash is never taken for one, and "\<Title>" stays text
    // because the escape step below passes over its "<".
    const TemplateTokenMatch match = MatchTemplateToken(m_table, m_text, position);
    if (match.length > 0) {
        CloseLast(position);
        const std::size_t end = position + match.length;
        Append(TemplateElementKind::FieldToken, PendingOr(position), position, end, end,
               match.code);
        m_pending = kNone;
        m_lastKind = static_cast<int>(TemplateElementKind::FieldToken);
        return end;
    }
    // After a token, group start or literal the character already belongs to that element, and
    // after a separator to the pending text. Only at the start or after a group end must a literal
    // be opened; its end is provisional until CloseLast or OnSeparator moves it.
    if (!HasPending() &&
        (m_lastKind == kNoKind || m_lastKind == static_cast<int>(TemplateElementKind::GroupEnd))) {
        Append(TemplateElementKind::LiteralText, position, position + 1);
        m_lastKind = static_cast<int>(TemplateElementKind::LiteralText);
    }
    // Otherwise the character extends whatever text is open. An escaped character is ordinary
    // text whatever it is; a final backslash is ordinary text itself.
    if (m_text[position] == kEscapeChar && position + 1 < m_text.size())
        return position + 2;
    return position + 1;
}

std::pair<TemplateParseError, std::size_t> TemplateParser::Run()
{
    std::size_t position = 0;
    while (position < m_text.size()) {
        const char c = m_text[position];
        if (c == kGroupStartChar) {
            OnGroupStart(position);
            ++position;
        } else if (c == kGroupEndChar) {
            OnGroupEnd(position);
            ++position;
        } else if (c == kFieldSeparatorChar) {
            OnSeparator(position);
            ++position;
        } else {
            position = OnOther(position);
        }
    }
    const std::size_t end = m_text.size();
    // This result takes the place of an unmatched » recorded earlier.
    if (m_depth != 0)
        return {TemplateParseError::GroupNotClosed, end};
    if (HasPending()) {
        Append(TemplateElementKind::LiteralText, m_pending, end);
        m_lastKind = static_cast<int>(TemplateElementKind::LiteralText);
    }
    CloseLast(end);
    return {m_error, m_errorPosition};
}

} // namespace

void ParseTemplate(const TemplateTokenTable& table, const std::string& text,
                   TemplateElementList& list)
{
    // The parser takes the last element of the list's vector for the open one, so elements left
    // from an earlier parse could have their ends changed.
    TemplateParser parser(table, text, list.m_elements);
    const auto [error, position] = parser.Run();
    list.m_error = error;
    list.m_errorPosition = position;
}

} // namespace qx
