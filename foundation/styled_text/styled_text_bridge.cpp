#include "foundation/styled_text/styled_text_bridge.h"

#include <algorithm>

#include "foundation/styled_text/charset_codec.h"

namespace qx {
namespace {

constexpr std::uint8_t kFallbackCharsets[] = {0,   238, 204, 161, 162, 186, 177,
                                              178, 163, 222, 128, 134, 129, 136};

const CharsetCodec& CodecOf(const FormatRun& format)
{
    return CharsetCodec::For(format.charSet, format.sourceSet, format.faceName);
}

// The format a character is stored in when `format`'s set cannot hold it.
FormatRun FallbackFormat(const FormatRun& format, std::uint8_t charSet)
{
    FormatRun fallback = format;
    fallback.charSet = charSet;
    fallback.sourceSet = FormatRun::kSourceWindows;
    if (format.charSet == FormatRun::kSymbolCharset)
        fallback.SetFaceName("");
    return fallback;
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
        const int length = std::clamp(run.length, 0, static_cast<int>(text.size()) - byteStart);
        BridgedRun bridged;
        bridged.format = run;
        bridged.format.length = length;
        bridged.byteStart = byteStart;
        bridged.byteLength = length;
        bridged.charStart = static_cast<int>(decoded.text.size());
        CodecOf(run).Decode(std::string_view(text).substr(static_cast<std::size_t>(byteStart),
                                                          static_cast<std::size_t>(length)),
                            decoded.text);
        bridged.charLength = static_cast<int>(decoded.text.size()) - bridged.charStart;
        decoded.runs.push_back(bridged);
        byteStart += length;
    }
    return decoded;
}

int PickCharsetFor(char32_t c, std::uint8_t preferred)
{
    if (CharsetCodec::For(preferred).CanEncode(c))
        return preferred;
    for (const std::uint8_t charSet : kFallbackCharsets) {
        if (CharsetCodec::For(charSet).CanEncode(c))
            return charSet;
    }
    return -1;
}

void AppendEncodedText(CStyledString& out, std::u32string_view text, const FormatRun& format)
{
    const CharsetCodec& own = CodecOf(format);
    std::string pending;
    FormatRun pendingFormat = format;
    auto flush = [&] {
        out.AppendRun(pending.data(), static_cast<int>(pending.size()), pendingFormat);
        pending.clear();
    };
    for (const char32_t c : text) {
        char bytes[2];
        int count = own.Encode(c, bytes);
        const FormatRun* target = &format;
        FormatRun fallback;
        if (count == 0) {
            const int charSet = PickCharsetFor(c, format.charSet);
            if (charSet >= 0) {
                fallback = FallbackFormat(format, static_cast<std::uint8_t>(charSet));
                count = CharsetCodec::For(fallback.charSet).Encode(c, bytes);
                target = &fallback;
            } else {
                bytes[0] = '?';
                count = 1;
            }
        }
        if (!pending.empty() && !pendingFormat.IsSameFormat(*target))
            flush();
        if (pending.empty())
            pendingFormat = *target;
        pending.append(bytes, static_cast<std::size_t>(count));
    }
    if (!pending.empty())
        flush();
}

int EncodedWidth(char32_t c, const FormatRun& format)
{
    if (c < 0x80)
        return 1;
    char bytes[2];
    const int count = CodecOf(format).Encode(c, bytes);
    if (count != 0)
        return count;
    const int charSet = PickCharsetFor(c, format.charSet);
    return charSet >= 0 ? CharsetCodec::For(static_cast<std::uint8_t>(charSet)).Encode(c, bytes)
                        : 1;
}

void ByteOffsetMap::Append(std::u32string_view text, const FormatRun& format)
{
    for (const char32_t c : text) {
        if (c >= 0x80 && EncodedWidth(c, format) == 2)
            m_doubles.push_back(m_chars);
        ++m_chars;
    }
}

int ByteOffsetMap::ToByte(int pos) const
{
    pos = std::clamp(pos, 0, m_chars);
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
        const int mid = low + (high - low + 1) / 2;
        if (ToByte(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace qx
