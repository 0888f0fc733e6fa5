// Driving the running program as a person does: a command chosen from the menu bar the main
// window shows (refused when the item is greyed), keys from the real keyboard (the X server's
// test extension, so they pass through the toolkit's own key handling), and a modal dialog
// dealt with while it is open.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

#include "app/main_frame_ui.h"

namespace qx::test {

inline void Settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// The menu `title` of the bar the main window shows, opened as the toolkit does (its items
// take their state), or null when the bar has none.
inline wxMenu* OpenMenu(CMainFrame& frame, const wxString& title)
{
    wxMenuBar* bar = frame.GetMenuBar();
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return nullptr;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    open.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(open);
    menu->UpdateUI(frame.GetEventHandler());
    return menu;
}

// Clicks item `label` (no mnemonics or keys; searched in submenus too) of menu `title`. Fails
// when either is missing or the item is greyed.
inline void ChooseMenu(CMainFrame& frame, const wxString& title, const wxString& label)
{
    wxMenu* menu = OpenMenu(frame, title);
    ASSERT_TRUE(menu) << title;
    const int id = menu->FindItem(label);
    ASSERT_NE(id, wxNOT_FOUND) << title << " > " << label;
    ASSERT_TRUE(menu->FindItem(id)->IsEnabled()) << title << " > " << label << " is greyed";
    wxCommandEvent click(wxEVT_MENU, id);
    click.SetEventObject(&frame);
    frame.ProcessWindowEvent(click);
    Settle();
}

// The pointer over `window`: without a window manager the X server gives the keys to the
// window under the pointer.
inline void PointAt(wxWindow& window, const wxPoint& offset = wxPoint(8, 6))
{
    wxUIActionSimulator().MouseMove(window.GetScreenPosition() + offset);
    Settle(3);
}

// One key from the keyboard, with modifiers (wxMOD_ALT, wxMOD_CONTROL, wxMOD_SHIFT).
inline void Key(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator().Char(key, modifiers);
    Settle();
}

// Runs `trigger`, and `inside` on the first shown top-level window of type T (a modal dialog)
// once it stands and has the keyboard, as a window manager gives it to a new window; `inside`
// must close what it was given. Fails when no such window showed within about five seconds.
template <class T>
void WhileShown(const std::function<void()>& trigger, const std::function<void(T&)>& inside)
{
    bool done = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* found = dynamic_cast<T*>(top); found && found->IsShown()) {
                poll.Stop();
                found->Raise();
                Settle(5);
                inside(*found);
                done = true;
                return;
            }
    });
    poll.Start(50);
    trigger();
    for (int i = 0; i < 250 && !done; ++i)
        Settle(1);
    poll.Stop();
    EXPECT_TRUE(done) << "no window of the kind showed";
}

// Runs `trigger` (a right-click, a key) and `inside` once the popup menu it opened is up
// (`inside` must close it, by a key); the menu cannot be seen from the program, so this waits
// a fixed time.
inline void WhilePopupOpen(const std::function<void()>& trigger,
                           const std::function<void()>& inside)
{
    bool done = false;
    wxTimer later;
    later.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        inside();
        done = true;
    });
    later.StartOnce(400);
    trigger();
    for (int i = 0; i < 200 && !done; ++i)
        Settle(1);
    EXPECT_TRUE(done);
}

} // namespace qx::test
