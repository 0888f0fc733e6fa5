/*
 * Turns the composer's calls into changes of the sink's current font and paragraph, followed by
 * writes; each format has to be set before the bytes it applies to.
 */
#include "output/composer_sink_adapter.h"

namespace qx {

std::string ComposerSinkAdapter::DefaultFace() const
{
    return m_sink.m_pageFormat.defaultFont.Face();
}

int32_t ComposerSinkAdapter::DefaultPointSize() const
{
    return m_sink.m_pageFormat.defaultFont.pointSize;
}

void ComposerSinkAdapter::WriteComposedRun(const ComposedRunFormat& format, const char* text,
                                           int length)
{
    m_sink.m_currentFont =
        FontDescriptor(format.face, format.style, format.pointSize, format.charSet);
    m_sink.WriteBytes(text, length);
}

void ComposerSinkAdapter::BeginOutput()
{
    m_sink.BeginOutput();
    // Set before the body begins, so no paragraph format from earlier output carries into it.
    m_sink.m_currentParagraph = m_sink.m_pageFormat.defaultParagraph;
    m_sink.BeginBody();
}

void ComposerSinkAdapter::EndOutput()
{
    m_sink.EndBody();
    m_sink.EndOutput();
}

void ComposerSinkAdapter::BeginEntryParagraph()
{
    m_sink.m_currentParagraph.spaceAfter = 0;
}

void ComposerSinkAdapter::EndEntryParagraph(bool pageBreak)
{
    // The default space was zeroed for the length of the entry and returns just before the
    // paragraph end byte, so that byte is written with the spacing in force.
    m_sink.m_currentParagraph.spaceAfter = m_sink.m_pageFormat.defaultParagraph.spaceAfter;
    m_sink.WriteChar(kParagraphEndByte);
    if (pageBreak)
        m_sink.WriteChar(kPageBreakByte);
}

void ComposerSinkAdapter::BeginRunInHeading()
{
    ParagraphFormat& paragraph = m_sink.m_currentParagraph;
    paragraph.leftIndent = paragraph.rightIndent = paragraph.firstIndent = 0;
    paragraph.alignment = paragraph.lineSpacing = paragraph.spaceAfter = 0;
}

void ComposerSinkAdapter::EndRunInHeading()
{
    // Restores the page's defaults, not the values in force before the heading.
    m_sink.m_currentParagraph = m_sink.m_pageFormat.defaultParagraph;
}

} // namespace qx
