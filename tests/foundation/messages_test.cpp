/*
 * Checks the messages a user gets to see: count texts, string resources, exception reports and
 * clipboard failures. Functions that only build text are compared by their return value. For those
 * that show a box, a ScriptedPrompt is created before the call and records the text, style and
 * help context of what was shown. The clipboard test also replaces the clipboard backend, so that
 * each step can be made to fail in turn.
 */
#include "foundation/messages/messages.h"

#include <gtest/gtest.h>

#include "foundation/messages/error_reports.h"
#include "foundation/window/clipboard_session.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"

namespace qx {
namespace {

TEST(Messages, FormatCountText)
{
    struct Case {
        std::string text;
        long count;
        std::string result;
    };
    // A count of 1 takes the first line; other counts, 0 and negative ones included, take the
    // second, and a third line is ignored. Without a second line the result is empty. Each %d or
    // %ld receives the count and %% becomes %. In the last case the text's own minus sign stays in
    // front of -4, which gives "--4".
    const Case cases[] = {
        {"%d record\n%d records", 1, "%d record"}, // singular verbatim
        {"One record\n%d records", 0, "0 records"},
        {"One record\n%ld records", 12, "12 records"},
        {"One record\n%d of %d (100%%) %s", 3, "3 of 3 (100%) %s"}, // a stray %s stays text
        {"One record", 2, ""},
        {"", 1, ""},
        {"One\n-%d\nthird", -4, "--4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCountText(c.text, c.count), c.result) << c.text;
    // Id 1 has no string, as the next test shows, so there is no text to pick a line from.
    EXPECT_EQ(FormatCountMessage(1, 1), "");
}

TEST(Messages, StringsAndArrays)
{
    // Loading appends: "first" stays at index 0 and the two calls add one element each.
    std::vector<std::string> array{"first"};
    LoadStringArray(array, 4137);
    LoadStringArray(array, 1); // no entry: one empty element
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[1], LoadResourceString(4137));
    EXPECT_EQ(array[2], "");
    EXPECT_EQ(LoadResourceString(1), "");
    EXPECT_EQ(LoadResourceLines(framework_msg::kFailedInvalidPath).size(), 2u);
    EXPECT_EQ(LongToString(-42), "-42");
    // %3 has no argument and vanishes, which leaves two spaces in a row; a % without a number
    // after it stays.
    EXPECT_EQ(FormatString("%1 and %2, %3 100%", {"a", "b"}), "a and b,  100%");
}

TEST(Messages, AbortWithMessageShowsOnceAndThrowsUserException)
{
    ScriptedPrompt prompt;
    // The box comes before the throw, so whoever catches the CUserException has nothing left to
    // show.
    EXPECT_THROW(AbortWithMessage(4137, {FileNameArg("Refs.qdt")}), CUserException);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "An attempt was made to access a record that has been deleted from Refs.qdt.");
    EXPECT_EQ(prompt.Shown()[0].Buttons(), MB_OK);
}

TEST(ErrorReports, MessageChosenByCause)
{
    using A = CArchiveException;
    using F = CFileException;
    const unsigned kDefault = framework_msg::kFailedToOpenDoc;
    struct Case {
        std::shared_ptr<CException> e;
        bool saving;
        unsigned id;
    };
    // Access denied is the one cause listed with both values of `saving`, and it gets a different
    // message for each. Causes without a message of their own, other exception classes and a null
    // pointer fall back to the default id.
    const Case cases[] = {
        {std::make_shared<A>(A::endOfFile), false, framework_msg::kFailedInvalidFormat},
        {std::make_shared<A>(A::badSchema), true, framework_msg::kFailedInvalidFormat},
        {std::make_shared<A>(A::badClass), false, framework_msg::kFailedInvalidFormat},
        {std::make_shared<A>(A::genericException), false, kDefault},
        {std::make_shared<F>(F::fileNotFound), false, framework_msg::kFailedInvalidPath},
        {std::make_shared<F>(F::badPath), true, framework_msg::kFailedInvalidPath},
        {std::make_shared<F>(F::diskFull), true, framework_msg::kFailedDiskFull},
        {std::make_shared<F>(F::accessDenied), false, framework_msg::kFailedAccessRead},
        {std::make_shared<F>(F::accessDenied), true, framework_msg::kFailedAccessWrite},
        {std::make_shared<F>(F::sharingViolation), false, kDefault},
        {std::make_shared<CMemoryException>(), false, kDefault},
        {nullptr, false, kDefault},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseFileMessageId(c.e.get(), c.saving, kDefault), c.id);
        // A new prompt for each case, so that one box is expected every time.
        ScriptedPrompt prompt;
        ReportFileException("/data/My Refs.qdt", c.e.get(), c.saving, kDefault);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        // The message names the file without its folder.
        EXPECT_EQ(prompt.Shown()[0].text, FormatString(LoadResourceString(c.id), {"My Refs.qdt"}));
        EXPECT_EQ(prompt.Shown()[0].style, MB_OK | MB_ICONEXCLAMATION);
        // The message id doubles as the help context.
        EXPECT_EQ(prompt.Shown()[0].helpContext, c.id);
    }
}

TEST(ErrorReports, OwnTextUserExceptionAndFileName)
{
    ScriptedPrompt prompt;
    // A user exception means that the user has already been told, so both report functions stay
    // silent.
    CUserException user;
    ReportFileException("a.qdt", &user, false, framework_msg::kFailedToOpenDoc);
    ReportException(user);
    EXPECT_TRUE(prompt.Shown().empty());

    // The exception's own text wins over the message its cause, fileNotFound, would otherwise
    // select.
    CFileMessageException own("The volume is not mounted.", CFileException::fileNotFound);
    ReportFileException("/x/a.qdt", &own, false, framework_msg::kFailedToOpenDoc);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "The volume is not mounted.");
    EXPECT_EQ(own.m_strFileName, "/x/a.qdt"); // a file exception without a name gets the path

    // A name already set is kept; the path passed in does not overwrite it.
    CFileException named(CFileException::fileNotFound, 2, "/other/b.qdt");
    ReportFileException("/x/a.qdt", &named, false, framework_msg::kFailedToOpenDoc);
    EXPECT_EQ(named.m_strFileName, "/other/b.qdt");

    // Drops the boxes of the file reports above, so the next count starts from zero.
    prompt.Clear();
    ReportException(CMemoryException());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, CMemoryException().GetErrorMessage());
    EXPECT_EQ(prompt.Shown()[0].style, MB_OK);
}

// Installs itself as the clipboard backend for its lifetime and then puts the previous one back. A
// step fails when its name equals `failing`; an empty `failing` matches no step, so everything
// succeeds.
class FakeClipboard : public ClipboardBackend {
public:
    FakeClipboard() : m_previous(SetClipboardBackend(this)) {}
    ~FakeClipboard() override { SetClipboardBackend(m_previous); }
    bool Open(void*) override { return Step("open"); }
    bool Empty() override { return Step("empty"); }
    bool SetData(const std::string& format, std::vector<std::uint8_t>) override
    {
        return Step("set " + format);
    }
    bool Close() override { return Step("close"); }
    std::string LastErrorText() const override { return "Access is denied."; }

    std::string failing;
    std::vector<std::string> calls;

private:
    bool Step(const std::string& call)
    {
        // Logged before the outcome is decided, so a failed attempt is counted as well.
        calls.push_back(call);
        return call != failing;
    }
    ClipboardBackend* m_previous;
};

TEST(ClipboardSessionTest, EachFailureIsReportedOnceAndEndsTheCommand)
{
    for (const std::string failing : {"", "open", "empty", "set TEXT", "close"}) {
        ScriptedPrompt prompt;
        FakeClipboard clipboard;
        clipboard.failing = failing;
        bool threw = false;
        try {
            // Declared inside the try block: its destructor has run by the time the handler or the
            // checks below are reached, so a close made there is already in the log.
            ClipboardSession session;
            session.Open();
            session.Empty();
            session.SetData("TEXT", {'h', 'i'});
            session.Close();
        } catch (const CUserException&) {
            threw = true;
        }
        EXPECT_EQ(threw, !failing.empty()) << failing;
        if (failing.empty()) {
            EXPECT_TRUE(prompt.Shown().empty());
        } else {
            ASSERT_EQ(prompt.Shown().size(), 1u) << failing;
            EXPECT_EQ(prompt.Shown()[0].text, "Access is denied.");
            EXPECT_EQ(prompt.Shown()[0].style, MB_OK | MB_ICONINFORMATION);
        }
        // The destructor closes only a clipboard the session opened and has not closed.
        const auto closes = std::count(clipboard.calls.begin(), clipboard.calls.end(), "close");
        // When "empty" or "set TEXT" fails, the one close comes from the destructor. When "close"
        // itself fails, the count of 1 is that failed attempt, which the destructor must not
        // repeat.
        EXPECT_EQ(closes, failing == "open" ? 0 : 1) << failing;
    }
}

} // namespace
} // namespace qx
