/*
 * Carries out the editor's text operations on a wxStyledTextCtrl, checking positions and lines
 * against the text first. Replace and SetAllText run inside a ChangeScope, which unlocks a
 * read-only widget and keeps m_changing raised meanwhile. SetRedraw has a separate count, so that
 * its calls can nest.
 */
#include "foundation/editor/stc_text_model_ui.h"

#include <algorithm>

#include "foundation/editor/styled_text_ctrl_ui.h"

namespace qx {

namespace {

// Lets the model change a read-only widget, and marks its changes as the model's own.
class ChangeScope {
public:
    ChangeScope(wxStyledTextCtrl& stc, int& changing)
        : m_stc(stc), m_changing(changing), m_readOnly(stc.GetReadOnly())
    {
        // A count lets scopes nest: an inner one finds the widget already writable and leaves the
        // relocking to the outer one.
        ++m_changing;
        if (m_readOnly)
            m_stc.SetReadOnly(false);
    }
    ~ChangeScope()
    {
        if (m_readOnly)
            m_stc.SetReadOnly(true);
        --m_changing;
    }

private:
    wxStyledTextCtrl& m_stc;
    int& m_changing;
    bool m_readOnly;
};

} // namespace

KxPos StcTextModel::Clamp(KxPos position) const
{
    return std::clamp(position, KxPos{0}, GetLength());
}

KxPos StcTextModel::GetLength() const
{
    return m_stc.GetLength();
}

std::string StcTextModel::GetTextRange(KxPos from, KxPos to) const
{
    from = Clamp(from);
    to = Clamp(to);
    if (to <= from)
        return {};
    // The widget's reader is not const, though it changes nothing.
    const wxCharBuffer bytes = const_cast<wxStyledTextCtrl&>(m_stc).GetTextRangeRaw(from, to);
    // The explicit length keeps zero bytes that occur inside the text.
    return std::string(bytes.data(), static_cast<size_t>(to - from));
}

KxRange StcTextModel::GetSelection() const
{
    const KxPos a = m_stc.GetSelectionStart();
    const KxPos b = m_stc.GetSelectionEnd();
    return {std::min(a, b), std::max(a, b)};
}

void StcTextModel::SetSelection(KxPos start, KxPos end)
{
    // Clamping turns (-1, -1) into an empty selection at 0, not the select-all that wx gives that
    // pair.
    m_stc.SetSelection(Clamp(start), Clamp(end));
}

int StcTextModel::GetLineCount() const
{
    return m_stc.GetLineCount();
}

int StcTextModel::LineFromPosition(KxPos position) const
{
    return m_stc.LineFromPosition(Clamp(position));
}

KxPos StcTextModel::LineStart(int line) const
{
    if (line < 0)
        return 0;
    // A line past the end starts at the text's length, so LineStart(line + 1) also bounds the last
    // line.
    if (line >= GetLineCount())
        return GetLength();
    return m_stc.PositionFromLine(line);
}

KxPos StcTextModel::LineLength(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return 0;
    // Leaves out the line end: "abc\r\n" gives 3.
    return m_stc.GetLineEndPosition(line) - m_stc.PositionFromLine(line);
}

void StcTextModel::Replace(KxPos from, KxPos to, std::string_view text)
{
    from = Clamp(from);
    // A reversed range becomes an insertion: (8, 5) removes nothing and inserts at 8.
    to = std::max(from, Clamp(to));
    ChangeScope scope(m_stc, m_changing);
    m_stc.SetTargetRange(from, to);
    m_stc.ReplaceTargetRaw(text.data(), static_cast<int>(text.size()));
    m_stc.SetEmptySelection(from + static_cast<KxPos>(text.size()));
}

void StcTextModel::SetAllText(std::string_view text)
{
    ChangeScope scope(m_stc, m_changing);
    m_stc.ClearAll();
    if (!text.empty())
        m_stc.AddTextRaw(text.data(), static_cast<int>(text.size()));
    // Adding the text left the caret behind it.
    m_stc.SetEmptySelection(0);
}

void StcTextModel::SetColourClass(KxPos from, KxPos to, int colourClass)
{
    from = Clamp(from);
    to = Clamp(to);
    if (to <= from)
        return;
    // Sets the point from which SetStyling colours, so it must come first.
    m_stc.StartStyling(from);
    m_stc.SetStyling(to - from, colourClass);
}

int StcTextModel::GetColourClass(KxPos position) const
{
    if (position < 0 || position >= GetLength())
        return 0;
    return m_stc.GetStyleAt(position);
}

void StcTextModel::SetRedraw(bool on)
{
    if (!on) {
        // Only the outermost pair reaches the widget. A surplus `true` is ignored, as wx does not
        // allow Thaw without Freeze.
        if (m_frozen++ == 0)
            m_stc.Freeze();
    } else if (m_frozen > 0 && --m_frozen == 0) {
        m_stc.Thaw();
    }
}

void StcTextModel::ScrollCaret()
{
    m_stc.EnsureCaretVisible();
}

} // namespace qx
