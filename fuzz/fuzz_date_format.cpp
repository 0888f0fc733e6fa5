// Date fields as the formatter prints them: any text, with any options of the Dates page, must
// print without fault. The first bytes choose the options; the rest is the field text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/format_fuzz_support.h"
#include "styles/format/date_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using qx::fuzz::TakeByte;
    qx::DateFormatPage page;
    page.enable = TakeByte(data, size) & 1;
    page.firstComponent = TakeByte(data, size) % 5; // 4: an unknown code
    page.secondComponent = TakeByte(data, size) % 5;
    page.thirdComponent = TakeByte(data, size) % 5;
    page.dayFormat = TakeByte(data, size) % 3;
    page.monthFormat = TakeByte(data, size) % 6;
    page.yearFormat = TakeByte(data, size) % 4;
    page.pad = TakeByte(data, size) & 1;
    const int suffix = TakeByte(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);

    for (int field : {12, 20}) {
        qx::DateElement element(static_cast<uint8_t>(field), qx::CStyledString("("),
                                qx::CStyledString(")"), qx::FormatRun());
        element.SetOptions(page);
        qx::fuzz::FormatThrough(element, qx::fuzz::OneFieldRecord(field, qx::CStyledString(text)));
    }

    // Parts no parser makes: every member at any value.
    qx::DatePart part;
    part.month = static_cast<uint8_t>(page.firstComponent * 50 + page.monthFormat);
    part.day = static_cast<uint8_t>(suffix);
    part.year = static_cast<uint16_t>(text.size() * 977u);
    part.letter = static_cast<uint8_t>(page.dayFormat * 100);
    part.missingDigits = static_cast<uint8_t>(suffix % 7);
    part.era = static_cast<uint8_t>(page.yearFormat);
    for (uint8_t component = 0; component < 5; ++component) {
        volatile size_t length =
            qx::DateComponentText(component, part, page.dayFormat, page.monthFormat,
                                  page.yearFormat, page.pad != 0, suffix * 7)
                .size();
        (void)length;
    }
    return 0;
}
