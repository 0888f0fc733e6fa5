/*
 * Checks that FileBytes gives back a file's exact contents, whether empty, small or 3 MB, and
 * holds nothing after a failed read or after being moved from.
 */
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(FileBytesTest, ReadsWholeFilesAndRefusesWhatIsNotOne)
{
    test::TempDir dir;
    std::string large(3 << 20, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 4099);
    struct Case {
        // The length 7 is given because the text holds a zero byte, where a plain literal would
        // end.
        const char* name;
        std::string contents;
    } const cases[] = {{"empty", ""}, {"small", std::string("a\tb\r\n\0c", 7)}, {"large", large}};
    for (const Case& c : cases) {
        std::ofstream(dir.File(c.name), std::ios::binary) << c.contents;
        FileBytes bytes;
        ASSERT_TRUE(bytes.Read(dir.File(c.name))) << c.name;
        EXPECT_EQ(bytes.View(), c.contents) << c.name;
    }

    // A failed read leaves nothing of the contents read before.
    FileBytes bytes;
    ASSERT_TRUE(bytes.Read(dir.File("small")));
    EXPECT_FALSE(bytes.Read(dir.File("missing")));
    EXPECT_TRUE(bytes.View().empty());
    // A directory is refused like a missing file.
    EXPECT_FALSE(bytes.Read(dir.Path()));
    EXPECT_TRUE(bytes.View().empty());

    // A moved object hands its bytes over.
    ASSERT_TRUE(bytes.Read(dir.File("large")));
    FileBytes moved(std::move(bytes));
    EXPECT_EQ(moved.View(), large);
    EXPECT_TRUE(bytes.View().empty());
}

} // namespace
} // namespace qx
