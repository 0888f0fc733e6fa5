/*
 * Checks which button answers a message box when nobody clicks one. A ScriptedPrompt becomes the
 * current service when constructed and gives way to the previous one when it ends, so its scope
 * decides who receives ask, tell and DoMessageBox. An UnattendedScope inside it takes the boxes
 * over, refuses the questions and keeps the texts for its owner to read.
 */
#include "platform/prompt.h"
#include "platform/unattended.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(Prompt, DefaultAnswerOfEachStyle)
{
    struct Case {
        unsigned style;
        int answer;
    };
    // The MB_DEFBUTTON flag picks by position: the third button of MB_YESNOCANCEL is Cancel, the
    // second of MB_ABORTRETRYIGNORE is Retry.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK}, // no third button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
}

TEST(Prompt, ScriptedPromptRecordsAndAnswers)
{
    PromptService& before = GetPromptService();
    {
        ScriptedPrompt prompt;
        EXPECT_EQ(&GetPromptService(), &prompt);
        // Answers are used up in call order, whichever function asks. Boxes shown after the script
        // has run out are still recorded, hence four entries below.
        prompt.Answer({IDNO, IDCANCEL});
        EXPECT_EQ(ask("Replace?"), IDNO);
        EXPECT_EQ(DoMessageBox("Save?", MB_YESNOCANCEL | MB_ICONEXCLAMATION, 61699), IDCANCEL);
        tell("Done.");
        EXPECT_EQ(ask("Again?", MB_YESNO | MB_DEFBUTTON2), IDNO); // script used up: the default
        ASSERT_EQ(prompt.Shown().size(), 4u);
        EXPECT_EQ(prompt.Shown()[0].text, "Replace?");
        EXPECT_EQ(prompt.Shown()[0].Buttons(), MB_YESNO);
        EXPECT_EQ(prompt.Shown()[1].Icon(), MB_ICONEXCLAMATION);
        EXPECT_EQ(prompt.Shown()[1].helpContext, 61699u);
        EXPECT_EQ(prompt.Shown()[2].style, MB_OK | MB_ICONINFORMATION);
    }
    EXPECT_EQ(&GetPromptService(), &before);
}

TEST(Prompt, UnattendedWorkShowsNothingAndRefusesEveryQuestion)
{
    // The outer service that would receive any box slipping past the unattended scope; it must
    // still be empty at the end.
    ScriptedPrompt watched;
    EXPECT_FALSE(IsUnattended());
    {
        UnattendedScope unattended;
        EXPECT_TRUE(IsUnattended());
        // Whatever a box's default, the answer is the button that changes nothing.
        struct Case {
            unsigned style;
            int answer;
        };
        // In the last case the default button is Ignore, yet the answer must be Abort.
        const Case cases[] = {
            {MB_OK | MB_ICONERROR, IDOK}, {MB_YESNO, IDNO},
            {MB_YESNOCANCEL, IDCANCEL},   {MB_OKCANCEL, IDCANCEL},
            {MB_RETRYCANCEL, IDCANCEL},   {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDABORT},
        };
        for (const Case& c : cases)
            EXPECT_EQ(DoMessageBox("Rebuild the key file?", c.style), c.answer) << c.style;
        tell("x.qdt\nThe file cannot be found.", MB_ICONERROR);
        {
            UnattendedScope inner;
            tell("Inner.");
            EXPECT_EQ(inner.Messages(), "Inner.");
        }
        EXPECT_TRUE(IsUnattended());
        // Six boxes from the table and one tell make seven. The inner scope's message is not
        // passed on to the outer one.
        EXPECT_EQ(unattended.Shown().size(), 7u);
        // Each text once, in order.
        EXPECT_EQ(unattended.Messages(),
                  "Rebuild the key file?\n\nx.qdt\nThe file cannot be found.");
    }
    EXPECT_FALSE(IsUnattended());
    EXPECT_TRUE(watched.Shown().empty());
    EXPECT_EQ(&GetPromptService(), &watched);
}

} // namespace
} // namespace qx
