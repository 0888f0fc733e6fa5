/*
 * Keeps the printer setup as entries of one profile section; Read starts from the defaults and
 * checks the paper size, while Write stores the fields as they are.
 */
#include "foundation/views/print_setup.h"

#include "platform/profile.h"

namespace qx {

namespace {

constexpr const char* kSection = "Print Setup";
// A sheet larger than two metres on a side is no paper.
constexpr int kLargestPaper = 20000;

} // namespace

PrintSetupSettings PrintSetupSettings::Read()
{
    PrintSetupSettings setup;
    setup.printer = GetProfileString(kSection, "Printer", "");
    const int width = GetProfileInt(kSection, "Paper Width", 0);
    const int height = GetProfileInt(kSection, "Paper Height", 0);
    // The two sides count only as a pair: a stored 2100 by 0, or 2100 by 20001, leaves both at 0,
    // the default paper.
    if (width > 0 && height > 0 && width <= kLargestPaper && height <= kLargestPaper) {
        setup.paperWidth = width;
        setup.paperHeight = height;
    }
    setup.landscape = GetProfileInt(kSection, "Landscape", 0) != 0;
    return setup;
}

void PrintSetupSettings::Write() const
{
    WriteProfileString(kSection, "Printer", printer);
    WriteProfileInt(kSection, "Paper Width", paperWidth);
    WriteProfileInt(kSection, "Paper Height", paperHeight);
    WriteProfileInt(kSection, "Landscape", landscape ? 1 : 0);
}

} // namespace qx
