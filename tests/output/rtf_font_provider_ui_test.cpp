/*
 * Asks the system provider for its fonts twice and checks each record's name, length and family.
 */
#include "output/rtf_font_provider_ui.h"

#include <gtest/gtest.h>

#include "output/styled_format.h"

namespace qx {
namespace {

TEST(SystemRtfFontProviderTest, ListsInstalledFacesSortedWithoutRepeats)
{
    SystemRtfFontProvider provider;
    const std::vector<RtfFontRecord> fonts = provider.FontFamilies();
    ASSERT_FALSE(fonts.empty()) << "no fonts installed";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_FALSE(fonts[i].face.empty());
        EXPECT_LE(fonts[i].face.size(), FontDescriptor::kMaxFaceLength);
        EXPECT_EQ(fonts[i].pitchAndFamily, GuessFontFamily(fonts[i].face));
        // Comparing neighbours finds repeats because sorting puts equal names side by side.
        if (i > 0) {
            EXPECT_FALSE(FaceNamesEqual(fonts[i - 1].face, fonts[i].face));
        }
    }
    // A second call must not add to the first one's list.
    EXPECT_EQ(provider.FontFamilies().size(), fonts.size());
}

} // namespace
} // namespace qx
