#include "foundation/editor/formater.h"

namespace qx {

bool KxIsLetter(KxChar c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    // Latin-1 letters; the two signs among them are not.
    return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

bool KxIsDigit(KxChar c)
{
    return c >= u'0' && c <= u'9';
}

std::u16string KxWiden(std::string_view text)
{
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

} // namespace qx
