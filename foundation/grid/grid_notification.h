// The grid's notifications: the record a handler receives, the codes and child ids, which
// handler of a grid list each (child, code) pair reaches, and the key codes of the grid's
// character notification.
//
// Every notification builds its own record on the caller's stack and passes it down; a
// handler that causes another notification (setting the current row from inside a handler)
// gets a fresh record and never sees its own overwritten. The record is valid only during
// the call.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/grid/grid_layout.h"

class wxDC;

namespace qx {

// Child window ids inside a list window, and the id of a list window made by
// CGridListBox::CreateListWindow.
inline constexpr int kGridChildId = 120;
inline constexpr int kTopHeadingId = 121;
inline constexpr int kSideHeadingId = 122;
inline constexpr int kListWindowId = 123;

// Notification codes, as the grid and its headings send them.
enum GridCode : int32_t {
    kGridDrawCell = 1144,
    kGridCurrentRowChanged = 1145,
    kGridChar = 1148,
    kGridClick = 1150, // left button down (button 1) and up (button 0)
    kGridRightClick = 1151,
    kGridDoubleClick = 1152,
    kGridEnterKey = 1153,
    kGridClickOutsideCells = 1154,
    kGridKillFocus = 1156,
    kGridFilesDropped = 1158,
    kGridColumnSizeStart = 1159, // a handler that sets flags to 0 refuses the sizing
    kGridColumnSized = 1163,
    kGridMovePastLastRow = 1164,
    kGridMoveBeforeFirstRow = 1165,
    kGridColumnSizing = 1166, // flags hold the new width, which the handler may change
};

// Key states in the flags of mouse notifications.
inline constexpr int32_t kGridKeyCtrl = 1;
inline constexpr int32_t kGridKeyShift = 2;

// Text alignment of a drawn cell.
inline constexpr int32_t TA_LEFT = 0;
inline constexpr int32_t TA_RIGHT = 2;

// Colours as 0xRRGGBB.
using GridColour = uint32_t;

struct GridNotification {
    int32_t code = 0;
    // Mouse: key state (kGridKeyCtrl, kGridKeyShift); cell drawing: 1 when the cell is
    // selected; keys: the character, or the negated virtual-key code; row moves: 1; column
    // sizing: the new width, or 0 to refuse.
    int32_t flags = 0;
    // 1 when a button went down, 0 when it came up.
    int32_t button = 0;
    int32_t column = 0; // -1 for the corner box
    int32_t row = 0;    // -1 for the corner box
    GridColour textColour = 0;
    GridColour backColour = 0xFFFFFF;
    int32_t alignment = TA_LEFT;
    std::string text;   // a heading-drawing handler puts the heading text here
    bool drawn = false; // a handler that drew the cell itself sets it
    wxDC* dc = nullptr; // where the cell is drawn (drawing notifications only)
    GridRect rect;      // the cell, or the corner box
    int pointX = 0;     // mouse point in the list window
    int pointY = 0;
};

// The handlers of a grid list, in the order of their slots. The base does nothing.
class GridListHandlers {
public:
    virtual ~GridListHandlers() = default;

    virtual void OnCellClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnClickOutsideCells(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnCellRightClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnCellDoubleClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnFilesDropped(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnEnterKey(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnGridChar(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnGridKillFocus(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnMovePastLastRow(int32_t /*flags*/, GridNotification& /*record*/) {}
    virtual void OnMoveBeforeFirstRow(int32_t /*flags*/, GridNotification& /*record*/) {}
    virtual void OnCurrentRowChanged(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnDrawCell(int32_t /*column*/, int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnTopHeadingDoubleClick(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnTopHeadingClick(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnTopHeadingRightClick(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnDrawTopHeading(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnColumnSized(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnColumnSizing(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnColumnSizeStart(int32_t /*column*/, GridNotification& /*record*/) {}
    virtual void OnSideHeadingDoubleClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnSideHeadingClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnSideHeadingRightClick(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnDrawSideHeading(int32_t /*row*/, GridNotification& /*record*/) {}
    virtual void OnCornerDoubleClick(GridNotification& /*record*/) {}
    virtual void OnCornerClick(GridNotification& /*record*/) {}
    virtual void OnCornerRightClick(GridNotification& /*record*/) {}
};

// Calls the handler that the record's code reaches from that child (kGridChildId,
// kTopHeadingId or kSideHeadingId), with the record's row, column or flags as the table of
// handlers says. False, calling nothing, for a pair with no handler.
bool DispatchGridNotification(GridListHandlers& handlers, int childId, GridNotification& record);

// Virtual-key codes that the character notification reports negated.
inline constexpr int32_t VK_BACK = 0x08;
inline constexpr int32_t VK_TAB = 0x09;
inline constexpr int32_t VK_ESCAPE = 0x1B;
inline constexpr int32_t VK_END = 0x23;
inline constexpr int32_t VK_HOME = 0x24;
inline constexpr int32_t VK_INSERT = 0x2D;
inline constexpr int32_t VK_DELETE = 0x2E;
inline constexpr int32_t VK_F1 = 0x70;
inline constexpr int32_t VK_F10 = 0x79;

// The flags of a character notification for a virtual key: the negated code for Backspace,
// Tab, Esc, End, Home, Insert, Delete and F1 to F10; 0 (not reported) for any other key.
int32_t GridKeyFlags(int32_t virtualKey);
// The flags for a typed 8-bit character: the character for a printable one (the blank, 33 to
// 126 and 160 to 255, which lists that open a Go To box with it need too); 0 otherwise.
int32_t GridCharFlags(int32_t character);

} // namespace qx
