/*
 * Turns formatted runs into decoded text pieces with control attributes, and loads them into the
 * control together at the end. BeginOutput clears the control and WriteRun adds one piece per
 * non-empty run. These steps and EndOutput read the page format's default font, so the page format
 * must be in place before output begins.
 */
#include "output/paige_output_sink_ui.h"

#include <algorithm>

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_text_bridge.h"

namespace qx {
namespace {

constexpr int kSpaceAfterStep = 120; // twips per step of the space-after code

int TwipsToTenthsMm(std::int32_t twips)
{
    // An inch is 1440 twips or 254 tenths of a millimetre, so 720 twips give 127. The product is
    // made in 64 bits because it can pass the 32-bit range.
    return static_cast<int>(static_cast<std::int64_t>(twips) * 254 / 1440);
}

PaigeDefaults PageDefaults(const PageFormat& page)
{
    return PaigeDefaults{page.defaultFont.Face(), page.defaultFont.pointSize};
}

// The format of text without a run of its own: the page's font, plain.
wxRichTextAttr PageInsertionAttr(const PageFormat& page)
{
    return CharAttrFromRun(FormatRun(0, 0, "", 0, page.defaultFont.CharsetByte()),
                           PageDefaults(page));
}

} // namespace

wxRichTextAttr ParagraphAttrFromFormat(const ParagraphFormat& format)
{
    wxRichTextAttr attr;
    const int left = TwipsToTenthsMm(format.leftIndent);
    const int first = TwipsToTenthsMm(format.firstIndent);
    // The control wants the first line's indent, then the later lines' offset from it. Left 720
    // and first -360 twips become 64 and 63, so later lines stand at 127.
    attr.SetLeftIndent(left + first, -first);
    attr.SetRightIndent(TwipsToTenthsMm(format.rightIndent));
    switch (format.alignment) {
    case kAlignCentred:
        attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        break;
    case kAlignRight:
        attr.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
        break;
    case kAlignJustified:
        attr.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
        break;
    default:
        attr.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    }
    wxArrayInt tabs;
    for (int i = 0; i < format.UsedTabCount(); ++i)
        tabs.Add(TwipsToTenthsMm(format.tabs[static_cast<std::size_t>(i)].position));
    attr.SetTabs(tabs);
    // Single, one and a half, double: (code + 2) / 2 lines.
    const int spacing = std::clamp(format.lineSpacing, 0, 2);
    attr.SetLineSpacing(10 + spacing * 5);
    // Code 1 is 120 twips, shown as 21 tenths of a millimetre; negative codes add no space.
    attr.SetParagraphSpacingAfter(
        format.spaceAfter < 0 ? 0 : TwipsToTenthsMm(format.spaceAfter * kSpaceAfterStep));
    return attr;
}

PaigeOutputSink::PaigeOutputSink(CPaigeEdit* target) : m_target(target) {}

void PaigeOutputSink::BeginOutput()
{
    m_pieces.clear();
    m_target->LoadPieces({}, PageInsertionAttr(m_pageFormat));
}

void PaigeOutputSink::WriteRun(const char* text, int length)
{
    // The last byte is read below, so an empty run must leave here.
    if (length <= 0)
        return;
    if (m_paragraphPending)
        m_paragraph = ParagraphAttrFromFormat(m_currentParagraph);
    FormatRun run(EngineBitsToRun(SinkBitsToEngine(m_currentFont.style)),
                  static_cast<std::uint16_t>(std::clamp(m_currentFont.pointSize, 0, 0xFFFF)),
                  m_currentFont.Face(), 0, m_currentFont.CharsetByte());
    wxRichTextAttr attr = CharAttrFromRun(run, PageDefaults(m_pageFormat));
    attr.Apply(m_paragraph);
    m_pieces.push_back(
        {DecodeRunText(std::string_view(text, static_cast<std::size_t>(length)), run), attr});
    // Only a 13 as the run's last byte ends the paragraph; until then, changes of paragraph format
    // have no effect on the pieces.
    m_paragraphPending = text[length - 1] == 13;
}

void PaigeOutputSink::EndOutput()
{
    m_target->LoadPieces(m_pieces, PageInsertionAttr(m_pageFormat));
    m_pieces.clear();
    m_target->Scroll(0, 0);
    m_target->SetInsertionPoint(0);
    m_target->Refresh();
}

} // namespace qx
