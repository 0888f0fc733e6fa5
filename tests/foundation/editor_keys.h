// Keys as the toolkit delivers them to an editor control: a key press, then for a character
// the character event, sent to the control itself.
#pragma once

#include <string_view>

#include <wx/event.h>
#include <wx/window.h>

namespace qx::test {

inline void SendKey(wxWindow* target, int code, int modifiers = 0)
{
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.m_controlDown = modifiers & wxMOD_CONTROL;
    down.m_shiftDown = modifiers & wxMOD_SHIFT;
    down.m_altDown = modifiers & wxMOD_ALT;
    down.SetEventObject(target);
    target->ProcessWindowEvent(down);
}

// Types the text: "\n" as the Enter key, every other byte as a character.
inline void TypeText(wxWindow* target, std::string_view text)
{
    for (char c : text) {
        if (c == '\n') {
            SendKey(target, WXK_RETURN);
            continue;
        }
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = static_cast<unsigned char>(c);
        event.m_uniChar = static_cast<unsigned char>(c);
        event.SetEventObject(target);
        target->ProcessWindowEvent(event);
    }
}

} // namespace qx::test
