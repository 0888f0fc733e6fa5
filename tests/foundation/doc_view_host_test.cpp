// The document layer's host over the prompt service and the string table.
#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/doc_view_host.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace qx {
namespace {

TEST(StandardDocViewHost, MessagesReportsAndTheSaveQuestion)
{
    // Takes the place of the message boxes: it records what would be shown and hands back scripted
    // answers, so the test needs no user.
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    host.ShowMessage(4111, "/d/old.qwf", "new");
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "Cannot rename /d/old.qwf to new: A file with the name you "
                                      "specified already exists. Specify a "
                                      "different filename.");
    EXPECT_EQ(prompt.Shown()[0].Icon(), MB_ICONERROR);

    // A CUserException means the user has already been told, so no second box appears and the
    // count stays at 1.
    CUserException silent;
    host.ReportSaveLoadException("/d/x.qwf", &silent, false, framework_msg::kFailedToOpenDoc);
    EXPECT_EQ(prompt.Shown().size(), 1u);
    CArchiveException format(CArchiveException::badSchema);
    host.ReportSaveLoadException("/d/x.qwf", &format, false, framework_msg::kFailedToOpenDoc);
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_NE(prompt.Shown()[1].text.find("x.qwf"), std::string::npos);

    // A sharing violation gets its own sentence in place of the general failed-to-open text, and
    // names the file without its folder.
    CFileException held(CFileException::sharingViolation, EWOULDBLOCK, "/d/x.qwf");
    host.ReportSaveLoadException("/d/x.qwf", &held, false, framework_msg::kFailedToOpenDoc);
    ASSERT_EQ(prompt.Shown().size(), 3u);
    EXPECT_EQ(prompt.Shown()[2].text, "A sharing violation occurred while accessing x.qwf: another "
                                      "window or program has it open.");

    // Queued before the question is asked, since AskSaveChanges needs its answer within the call.
    prompt.Answer({IDCANCEL});
    EXPECT_EQ(host.AskSaveChanges("notes.qwf"), kIdCancel);
    EXPECT_EQ(prompt.Shown().back().text, "Save changes to notes.qwf?");
    EXPECT_EQ(prompt.Shown().back().Buttons(), MB_YESNOCANCEL);
}

} // namespace
} // namespace qx
