// Helpers for UI tests that act as the user: answering a modal dialog with code of the test,
// and control events as the toolkit sends them when the user picks, ticks or clicks.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include <functional>

namespace qx::test {

// Handles the events waiting, `rounds` times over (what a handler posts is handled by the next).
inline void Pump(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i)
        wxTheApp->Yield(true);
}

// Runs `act` on the modal dialog of type T and answers what it returns.
template <class T> class Drive : public wxExpectModalBase<T> {
public:
    explicit Drive(std::function<int(T*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_act(dialog); }

private:
    std::function<int(T*)> m_act;
};

// Answers a GTK file dialog with `path` once the dialog reads it back (GTK takes the folder
// in the background).
inline Drive<wxFileDialog> ChooseFile(const std::string& path)
{
    return Drive<wxFileDialog>([name = wxString::FromUTF8(path)](wxFileDialog* dialog) {
        dialog->SetPath(name);
        for (int i = 0; i < 400 && dialog->GetPath() != name; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return wxID_OK;
    });
}

// Selects item `index` and sends the choice event.
inline void ChooseItem(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

// Selects the item with exactly this text and sends the choice event.
inline void PickItem(wxChoice* choice, const wxString& item)
{
    const int index = choice->FindString(item);
    ASSERT_NE(index, wxNOT_FOUND) << item.utf8_string();
    ChooseItem(choice, index);
}

inline void Tick(wxCheckBox* check, bool on)
{
    check->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
    event.SetInt(on);
    event.SetEventObject(check);
    check->ProcessWindowEvent(event);
}

// Puts `path` into a GTK file dialog and waits until the dialog has taken it (it does so in the
// background); what GetPath (or the first of GetPaths) then answers.
inline void SetFileDialogPath(wxFileDialog* dialog, const wxString& path)
{
    const auto chosen = [dialog] {
        if (!dialog->HasFlag(wxFD_MULTIPLE))
            return dialog->GetPath();
        wxArrayString paths;
        dialog->GetPaths(paths);
        return paths.empty() ? wxString() : paths[0];
    };
    dialog->SetPath(path);
    for (int i = 0; i < 400 && chosen() != path; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Answers a file dialog with `path`, as the user who picks that file and presses OK.
inline Drive<wxFileDialog> ChooseFile(const wxString& path)
{
    return Drive<wxFileDialog>([path](wxFileDialog* dialog) {
        SetFileDialogPath(dialog, path);
        return wxID_OK;
    });
}

// Opens menu `title` of the frame's menu bar, as the toolkit does when a person clicks it, and
// clicks its item `label` (searched in its submenus too; no mnemonics or accelerators in
// either), then lets the events it caused run. Fails when either is missing or the item is
// greyed.
inline void ChooseMenu(wxFrame& frame, const wxString& title, const wxString& label)
{
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_TRUE(bar);
    const int index = bar->FindMenu(title);
    ASSERT_NE(index, wxNOT_FOUND) << title;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    open.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(open);
    menu->UpdateUI(frame.GetEventHandler());
    const int id = menu->FindItem(label);
    ASSERT_NE(id, wxNOT_FOUND) << title << " > " << label;
    ASSERT_TRUE(menu->FindItem(id)->IsEnabled()) << title << " > " << label << " is greyed";
    wxCommandEvent click(wxEVT_MENU, id);
    click.SetEventObject(&frame);
    frame.ProcessWindowEvent(click);
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

inline void Press(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Tab as the keyboard sends it: a key hook event that travels up from the focused control.
inline void PressTab(bool shift = false)
{
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(focus);
    wxKeyEvent tab(wxEVT_CHAR_HOOK);
    tab.m_keyCode = WXK_TAB;
    tab.SetShiftDown(shift);
    tab.SetEventObject(focus);
    focus->GetEventHandler()->ProcessEvent(tab);
    wxTheApp->Yield(true);
}

} // namespace qx::test
