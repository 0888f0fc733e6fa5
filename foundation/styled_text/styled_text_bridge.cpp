/*
 * Converts stored bytes to Unicode characters and back, and maps positions between the two.
 * Decoding picks a codec from each run's set and face. Storing, measuring a character and building
 * the offset map share one encoder, so the widths counted agree with the bytes written.
 */
#include "foundation/styled_text/styled_text_bridge.h"

#include <algorithm>

#include "foundation/text/charset_codec.h"
#include "foundation/text/stored_text.h"

namespace qx {
namespace {

const CharsetCodec& CodecOf(const FormatRun& format)
{
    return CharsetCodec::For(format.charSet, format.sourceSet, format.faceName);
}

} // namespace

std::u32string DecodeRunText(std::string_view bytes, const FormatRun& format)
{
    std::u32string out;
    CodecOf(format).Decode(bytes, out);
    return out;
}

DecodedStyledText DecodeStyledString(const CStyledString& string)
{
    DecodedStyledText decoded;
    const std::string& text = string.GetText();
    decoded.text.reserve(text.size());
    int byteStart = 0;
    for (const FormatRun& run : string.GetRuns()) {
        // Limits a run to the bytes left, so a wrong length cannot read past the text: with 5
        // bytes and runs of 3 and 4, the second becomes 2. A negative length becomes 0, and
        // `byteStart` never passes the end.
        const int length = std::clamp(run.length, 0, static_cast<int>(text.size()) - byteStart);
        BridgedRun bridged;
        bridged.format = run;
        bridged.format.length = length;
        bridged.byteStart = byteStart;
        bridged.byteLength = length;
        bridged.charStart = static_cast<int>(decoded.text.size());
        // Decode appends to the shared text, so the character count is the growth since
        // `charStart`, which has to be taken first.
        CodecOf(run).Decode(std::string_view(text).substr(static_cast<std::size_t>(byteStart),
                                                          static_cast<std::size_t>(length)),
                            decoded.text);
        bridged.charLength = static_cast<int>(decoded.text.size()) - bridged.charStart;
        decoded.runs.push_back(bridged);
        byteStart += length;
    }
    return decoded;
}

int AppendEncodedText(CStyledString& out, std::u32string_view text, const FormatRun& format)
{
    return AppendUnicodeToStored(out, text, format);
}

int EncodedWidth(char32_t c, const FormatRun& format)
{
    // ASCII takes one byte, which spares the trial encoding below.
    if (c < 0x80)
        return 1;
    CStyledString probe;
    std::vector<std::uint8_t> widths;
    AppendUnicodeToStored(probe, std::u32string_view(&c, 1), format, &widths);
    return widths.front();
}

void ByteOffsetMap::Append(std::u32string_view text, const FormatRun& format)
{
    CStyledString stored;
    std::vector<std::uint8_t> widths;
    AppendUnicodeToStored(stored, text, format, &widths);
    for (const std::uint8_t width : widths) {
        // Positions are recorded as the count grows, which keeps the list ascending for the binary
        // search in ToByte.
        if (width == 2)
            m_doubles.push_back(m_chars);
        ++m_chars;
    }
}

int ByteOffsetMap::ToByte(int pos) const
{
    pos = std::clamp(pos, 0, m_chars);
    // Each two-byte character before `pos` adds one extra byte. For "A", a double and "B" the list
    // is {1}, so position 2 is byte 3 and position 1 is byte 1.
    const auto before = std::lower_bound(m_doubles.begin(), m_doubles.end(), pos);
    return pos + static_cast<int>(before - m_doubles.begin());
}

int ByteOffsetMap::ToChar(int offset) const
{
    offset = std::clamp(offset, 0, ByteCount());
    // The last position whose byte offset is at most `offset`.
    int low = 0;
    int high = m_chars;
    while (low < high) {
        // Rounding up is needed for the search to end: with `high` one above `low`, rounding down
        // would give `low` again and loop forever. In the example above, offset 2 lies inside the
        // double and gives position 1.
        const int mid = low + (high - low + 1) / 2;
        if (ToByte(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace qx
