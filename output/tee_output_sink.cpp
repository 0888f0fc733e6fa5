/*
 * Repeats every output call on two sinks, the first one before the second. The sinks are held by
 * pointer and not owned, so both must outlive this object.
 */
#include "output/tee_output_sink.h"

namespace qx {

TeeOutputSink::TeeOutputSink(StyledOutputSink& first, StyledOutputSink& second)
    : m_sinks{&first, &second}
{
}

// Callers set the font, paragraph and page format on this object, so they are copied to each sink
// just before its call. The text writes pass false for withPage: a page format changed between
// them reaches the sinks only with the next begin or end call.
template <class Call> void TeeOutputSink::Each(bool withPage, Call call)
{
    for (StyledOutputSink* sink : m_sinks) {
        if (withPage)
            sink->m_pageFormat = m_pageFormat;
        sink->m_currentFont = m_currentFont;
        sink->m_currentParagraph = m_currentParagraph;
        call(*sink);
    }
}

void TeeOutputSink::BeginOutput()
{
    Each(true, [](StyledOutputSink& sink) { sink.BeginOutput(); });
}

void TeeOutputSink::EndOutput()
{
    Each(true, [](StyledOutputSink& sink) { sink.EndOutput(); });
}

void TeeOutputSink::BeginBody()
{
    Each(true, [](StyledOutputSink& sink) { sink.BeginBody(); });
}

void TeeOutputSink::WriteBytes(const char* text, int length)
{
    Each(false, [&](StyledOutputSink& sink) { sink.WriteBytes(text, length); });
}

void TeeOutputSink::WriteString(const char* text)
{
    Each(false, [&](StyledOutputSink& sink) { sink.WriteString(text); });
}

void TeeOutputSink::WriteChar(char c)
{
    Each(false, [&](StyledOutputSink& sink) { sink.WriteChar(c); });
}

void TeeOutputSink::EndBody()
{
    Each(true, [](StyledOutputSink& sink) { sink.EndBody(); });
}

void TeeOutputSink::WriteRun(const char* text, int length)
{
    Each(false, [&](StyledOutputSink& sink) { sink.WriteRun(text, length); });
}

} // namespace qx
