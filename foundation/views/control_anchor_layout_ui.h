// Keeps the controls of a resizable dialog or page in place as it changes size, for pages laid
// out at fixed positions rather than with sizers. Attach at the designed size, register controls
// with ControlAnchor flags, call Resize with each new client size: every move is computed
// against the designed size, so repeated resizing never accumulates rounding.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/views/control_anchor.h"

class wxWindow;

namespace qx {

class ControlAnchorLayout {
public:
    // Records `dialog` (not owned) and its current client size as the designed size.
    void Attach(wxWindow* dialog);
    // Registers the dialog's control `id` with its current rectangle; an id the dialog has no
    // control for is ignored. Call after Attach, while the dialog has its designed size.
    void AddControl(int id, std::uint32_t flags);
    // Moves every registered control for the new client size and repaints the dialog. A
    // control the size has squeezed past nothing is left empty.
    void Resize(int width, int height);

private:
    struct Entry {
        int id;
        std::uint32_t flags;
        AnchorRect designed;
    };
    wxWindow* m_dialog = nullptr;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    std::vector<Entry> m_entries;
};

} // namespace qx
