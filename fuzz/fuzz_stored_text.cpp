// Outside text as stored text and back: any bytes read as UTF-8 (and as pages in named
// character sets) are stored in runs of the code pages that hold them; what every code page
// lacks is counted, and the rest reads back as the text's NFC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool HasRawByteCharacter(std::u32string_view text)
{
    for (const char32_t c : text)
        if (c >= 0xF000 && c <= 0xF0FF)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const charsets[] = {"utf-8",     "windows-1250", "iso-8859-2",
                                           "shift_jis", "gb2312",       "big5",
                                           "koi8-r",    "no-such",      "iso-8859-1"};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string utf8;
    if (qx::CharsetBytesToUtf8(bytes, charsets[data[0] % std::size(charsets)], utf8))
        Check(qx::IsValidUtf8(utf8));
    else
        utf8 = qx::ValidUtf8(bytes);

    int replaced = -1;
    const qx::CStyledString stored = qx::Utf8ToStyled(utf8, &replaced);
    Check(stored.GetRuns().TotalLength() == stored.GetLength());
    const std::string back = qx::StyledToUtf8(stored);
    Check(qx::IsValidUtf8(back));
    const std::u32string text = qx::NormalizeNfc(qx::Utf8ToUnicode(utf8));
    Check(replaced == qx::CountUnstorableCharacters(text));
    if (replaced == 0 && !HasRawByteCharacter(text))
        Check(back == qx::UnicodeToUtf8(text));
    return 0;
}
