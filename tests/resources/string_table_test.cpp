/*
 * Checks that the string table can be searched by id and holds the messages it is asked for. One
 * test compares the table's own list of entries with the lookup; the others look up ids by name or
 * number and examine the text.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/framework_messages.h"

namespace qx {
namespace {

TEST(StringTable, IdsAreUniqueAndFound)
{
    const auto entries = StringTableEntries();
    ASSERT_FALSE(entries.empty());
    // Strictly rising ids rule out a duplicate as well as an entry out of order.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].id, entries[i].id) << entries[i].id;
    for (const StringTableEntry& e : entries)
        EXPECT_EQ(FindResourceString(e.id), e.text);
    EXPECT_EQ(FindResourceString(1), nullptr);
    EXPECT_EQ(FindResourceString(0xFFFFFFFFu), nullptr);
}

// A named message without a text shows an empty box.
TEST(StringTable, EveryFrameworkMessageHasItsText)
{
    using namespace framework_msg;
    for (const unsigned id :
         {kOpenFileTitle, kSaveFileTitle, kSaveFileCopyTitle, kInvalidFileName, kFailedToOpenDoc,
          kFailedToSaveDoc, kAskToSave, kFailedToCreateDoc, kCommandFailure, kTextTooLong,
          kFailedInvalidFormat, kFailedInvalidPath, kFailedDiskFull, kFailedAccessRead,
          kFailedAccessWrite, kFailedIoErrorRead, kFailedIoErrorWrite, kFileSharing})
        EXPECT_NE(FindResourceString(id), nullptr) << id;
}

TEST(StringTable, FileMessagesNameTheFile)
{
    // Counts through the ids, so each number between these two constants needs an entry.
    for (unsigned id = framework_msg::kFailedInvalidFormat;
         id <= framework_msg::kFailedIoErrorWrite; ++id) {
        // Stops on null, because building a std::string from a null pointer is undefined.
        ASSERT_NE(FindResourceString(id), nullptr) << id;
        EXPECT_NE(std::string(FindResourceString(id)).find("%1"), std::string::npos) << id;
    }
    EXPECT_STREQ(FindResourceString(4137),
                 "An attempt was made to access a record that has been deleted from %1.");
}

} // namespace
} // namespace qx
