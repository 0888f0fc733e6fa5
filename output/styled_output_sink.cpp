/*
 * Supplies the default behaviour of a sink: the three write calls go through WriteSplit, which
 * hands each piece to WriteRun. The begin and end steps and WriteRun do nothing here, so a sink
 * that overrides only WriteRun already receives the text cut at its control bytes.
 */
#include "output/styled_output_sink.h"

#include <cstring>

namespace qx {

StyledOutputSink::StyledOutputSink() : m_currentFont(DefaultFontDescriptor()) {}

StyledOutputSink::~StyledOutputSink() = default;

void StyledOutputSink::BeginOutput() {}
void StyledOutputSink::EndOutput() {}
void StyledOutputSink::BeginBody() {}
void StyledOutputSink::EndBody() {}
void StyledOutputSink::WriteRun(const char*, int) {}

void StyledOutputSink::WriteBytes(const char* text, int length)
{
    WriteSplit(text, length, &StyledOutputSink::WriteRun);
}

void StyledOutputSink::WriteString(const char* text)
{
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    // A string past INT_MAX bytes is not a string any producer makes; write what an int covers.
    WriteSplit(text, length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length),
               &StyledOutputSink::WriteRun);
}

void StyledOutputSink::WriteChar(char c)
{
    WriteSplit(&c, 1, &StyledOutputSink::WriteRun);
}

void StyledOutputSink::WriteSplit(const char* text, int length, PieceWriter writer)
{
    if (length <= 0)
        return;
    // For "ab", tab, "cd" the loop passes the three bytes up to the tab and the code after it the
    // remaining two; text ending in 13 leaves no rest.
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (IsPieceEnd(text[i])) {
            (this->*writer)(text + start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < length)
        (this->*writer)(text + start, length - start);
}

} // namespace qx
