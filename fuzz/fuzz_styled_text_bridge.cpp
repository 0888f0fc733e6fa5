// Stored styled text from arbitrary bytes shown as Unicode and stored back: every run decodes,
// and encoding each decoded run in its own format gives the same bytes; character positions
// and byte offsets map onto each other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/styled_text/styled_text_bridge.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each run: a length byte, a character set byte, a face selector, then its bytes.
    static const char* const faces[] = {"", "Symbol", "Wingdings", "Arial"};
    qx::CStyledString string;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] % 64, size - at - 3);
        qx::FormatRun run(0, 0, faces[data[at + 2] % 4], 0, data[at + 1],
                          static_cast<uint8_t>(data[at + 2] >> 7));
        string.AppendRun(reinterpret_cast<const char*>(data + at + 3), static_cast<int>(length),
                         run);
        at += 3 + length;
    }
    const qx::DecodedStyledText decoded = qx::DecodeStyledString(string);
    qx::CStyledString back;
    qx::ByteOffsetMap map;
    for (const qx::BridgedRun& run : decoded.runs) {
        const std::u32string_view text =
            std::u32string_view(decoded.text).substr(run.charStart, run.charLength);
        qx::AppendEncodedText(back, text, run.format);
        map.Append(text, run.format);
    }
    Check(back.GetText() == string.GetText());
    Check(map.ByteCount() == string.GetLength());
    for (const qx::BridgedRun& run : decoded.runs) {
        Check(map.ToByte(run.charStart) == run.byteStart);
        Check(map.ToChar(run.byteStart) == run.charStart);
    }
    return 0;
}
