// The page numbers field as the formatter prints it: any text, in every range format, must
// split and print without fault. The first byte chooses the range format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/format_fuzz_support.h"
#include "styles/format/page_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::PageNumberFormatPage page;
    page.rangeFormat = qx::fuzz::TakeByte(data, size) % 6; // 5: an unknown format
    page.rangePreceding = "pp. ";
    page.singlePreceding = "p. ";
    const std::string text(reinterpret_cast<const char*>(data), size);

    qx::PageNumbersElement element(qx::CStyledString(": "), qx::CStyledString("."),
                                   qx::FormatRun());
    element.SetOptions(page);
    qx::fuzz::FormatThrough(element, qx::fuzz::OneFieldRecord(25, qx::CStyledString(text)));

    qx::PageNumberItemArray items;
    qx::SplitPageNumbers(items, qx::CStyledString(text));
    for (const qx::PageNumberItem& item : items) {
        volatile size_t length =
            qx::ShortenLastPage(item.firstPage.GetText(), item.lastPage.GetText(),
                                static_cast<uint8_t>(page.rangeFormat))
                .size();
        (void)length;
    }
    return 0;
}
