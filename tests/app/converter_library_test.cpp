// Converter libraries load by absolute path only and their answers are honoured.
#include <gtest/gtest.h>

#include <fstream>

#include "app/converter_library.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(ConverterLibrary, LoadsByAbsolutePathAndHonoursTheConversionsResult)
{
    test::TempDir dir;
    const fs::path library = QX_TEST_CONVERTER_LIBRARY;
    ASSERT_TRUE(library.is_absolute());
    const std::pair<const char*, ConvertResult> cases[] = {
        {"VKOK data", ConvertResult::Converted},
        {"VK broken", ConvertResult::Failed},
        {"something else", ConvertResult::NotAccepted},
    };
    for (const auto& [content, expected] : cases) {
        const auto file = dir.File("input.vkd");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(ConvertWithLibrary(library, file, nullptr, nullptr), expected) << content;
    }
    const auto file = dir.File("input.vkd");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "VKOK";
    // A bare or relative name is never searched for, even when it would load.
    fs::current_path(library.parent_path());
    EXPECT_EQ(ConvertWithLibrary(library.filename(), file, nullptr, nullptr),
              ConvertResult::NotAccepted);
    EXPECT_EQ(ConvertWithLibrary(dir.File("missing.so"), file, nullptr, nullptr),
              ConvertResult::NotAccepted);
    // A file that is no library at all.
    EXPECT_EQ(ConvertWithLibrary(file, file, nullptr, nullptr), ConvertResult::NotAccepted);
}

TEST(ConverterLibrary, DefaultLibrariesLiveInTheProgramsConverterFolder)
{
    const auto libraries = DefaultConverterLibraries();
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[0].filename(), "VK6Cnvrt.so");
    EXPECT_EQ(libraries[1].filename(), "LXCnvrt.so");
    EXPECT_EQ(libraries[2].filename(), "VK8Cnvrt.so");
    for (const auto& library : libraries) {
        EXPECT_TRUE(library.is_absolute());
        EXPECT_EQ(library.parent_path().filename(), "converters");
    }
}

} // namespace
} // namespace qx
