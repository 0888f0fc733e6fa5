/*
 * Checks that prompts asked for by string id and MB_ style reach wxWidgets message boxes with the
 * right text and buttons, and that the box's answer comes back as the matching ID value. A modal
 * hook answers in place of a user and records what the box would have shown. The prompt service is
 * installed globally, so the test puts the previous one back before its own goes out of scope.
 */
#include "platform/prompt_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

// Answers the next message dialog with `answer`, keeping what it showed.
class MessageAnswer : public wxModalDialogHook {
public:
    explicit MessageAnswer(int answer) : m_answer(answer) { Register(); }
    ~MessageAnswer() override { Unregister(); }

    wxString message;
    long style = 0;
    int shown = 0;

protected:
    // Any result other than wxID_NONE becomes the return value of ShowModal without the dialog
    // appearing, so the test doesn't wait for a user. wxID_NONE lets other kinds of dialog run as
    // usual.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        ++shown;
        message = box->GetMessage();
        style = box->GetMessageDialogStyle();
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

TEST(WxPrompt, ShowsStringTableTextWithButtonsAndAnswers)
{
    WxPromptService service;
    PromptService* previous = SetPromptService(&service);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Main"));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    struct Case {
        unsigned style;
        int wxAnswer;
        int answer;
        long wxButtons;
    };
    // The retry prompt is shown with OK and Cancel, so there wxID_OK has to come back as IDRETRY
    // and not as IDOK.
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, wxID_NO, IDNO, wxYES_NO | wxICON_QUESTION},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, wxID_CANCEL, IDCANCEL,
         wxYES_NO | wxCANCEL | wxICON_EXCLAMATION},
        {MB_OKCANCEL | MB_DEFBUTTON2, wxID_OK, IDOK, wxOK | wxCANCEL | wxCANCEL_DEFAULT},
        {MB_OK | MB_ICONHAND, wxID_OK, IDOK, wxOK | wxICON_ERROR},
        {MB_RETRYCANCEL, wxID_OK, IDRETRY, wxOK | wxCANCEL},
    };
    for (const Case& c : cases) {
        MessageAnswer hook(c.wxAnswer);
        EXPECT_EQ(MessageBoxById(4137, c.style), c.answer);
        EXPECT_EQ(hook.shown, 1);
        EXPECT_EQ(hook.message, StringTableToWx(LoadResourceString(4137)));
        // The mask requires the listed bits and ignores extra ones.
        EXPECT_EQ(hook.style & c.wxButtons, c.wxButtons) << c.style;
    }
    // A stored (Windows-1252) argument and a file name reach the dialog as the same characters.
    MessageAnswer hook(wxID_OK);
    tell(FormatMessageText(
        "%1 in %2", {StoredArg("Caf\xE9 \x93quoted\x94"), FileNameArg("M\xC3\xBCller.qdt")}));
    EXPECT_EQ(hook.message, wxString::FromUTF8("Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D in "
                                               "M\xC3\xBCller.qdt"));
    SetPromptService(previous);
    // The application must not keep a pointer to a frame that is about to be destroyed.
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
}

} // namespace
} // namespace qx
