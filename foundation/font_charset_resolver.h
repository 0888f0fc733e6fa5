// The font questions a styled string asks when it normalises loaded runs.
//
// Loading a styled string must give the same runs on every machine, so these questions go
// through a resolver that the program may replace (for instance with one that asks the
// installed fonts) and that defaults to a fixed table:
//   - symbol faces (Symbol, Wingdings, Wingdings 2, Wingdings 3, Webdings, Marlett, MT Extra)
//     have character set 2;
//   - script-suffixed faces ("Arial CE", "Times New Roman Cyr", "... Greek", "... Tur",
//     "... Baltic") have the suffix's character set (238, 204, 161, 162, 186), and their family
//     name is the face without the suffix;
//   - every other face is not found.
// Faces compare without case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/service_slot.h"

namespace qx {

class FontCharsetResolver {
public:
    virtual ~FontCharsetResolver() = default;
    // The character set of the face among the fonts of the default printer; nothing when the
    // printer has no such font.
    virtual std::optional<uint8_t> GetPrinterFontCharset(const std::string& face) const = 0;
    // The family name of the face in that character set; nothing when there is none.
    virtual std::optional<std::string> GetFontFamilyName(const std::string& face,
                                                         uint8_t charSet) const = 0;
};

class FixedFontCharsetResolver : public FontCharsetResolver {
public:
    std::optional<uint8_t> GetPrinterFontCharset(const std::string& face) const override;
    std::optional<std::string> GetFontFamilyName(const std::string& face,
                                                 uint8_t charSet) const override;
};

// The installed resolver (foundation_services.h): the program and tools install the fixed one.
const FontCharsetResolver& GetFontCharsetResolver();
ServiceSlot<const FontCharsetResolver*>& FontCharsetsSlot();

} // namespace qx
