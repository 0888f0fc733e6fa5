/*
 * Converts through two ICU converters, with UTF-16 between them, and gives the input bytes back
 * unchanged if either converter cannot be opened or the conversion fails.
 */
#include "database/search/typed_search_text.h"

#include <unicode/ucnv.h>

#include <memory>

namespace qx {

std::string ConvertTypedSearchText(std::string_view utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> from(ucnv_open("UTF-8", &status),
                                                            ucnv_close);
    // ICU calls do nothing once status holds a failure, so one check after both opens is enough.
    std::unique_ptr<UConverter, void (*)(UConverter*)> to(ucnv_open("windows-1252", &status),
                                                          ucnv_close);
    if (U_FAILURE(status))
        return std::string(utf8);
    ucnv_setSubstChars(to.get(), "?", 1, &status);
    // At most one byte per UTF-8 byte comes out.
    std::string out(utf8.size() + 1, '\0');
    char* target = out.data();
    const char* source = utf8.data();
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source,
                   utf8.data() + utf8.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (U_FAILURE(status))
        return std::string(utf8);
    // target now stands just past the last byte written: a two-byte é gets a three-byte buffer,
    // cut here to one.
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

} // namespace qx
