/*
 * Routes a notification to one handler call and turns keys into the flags of the character
 * notification. DispatchGridNotification picks a switch by child id, and that switch picks the
 * handler by code, so one code such as kGridClick reaches different handlers from the grid and
 * from a heading. The record travels by reference, so whatever a handler writes into it is there
 * for the sender once the call returns.
 */
#include "foundation/grid/grid_notification.h"

namespace qx {

namespace {

// True tells only that a handler was called, not that it did anything, since the base handlers are
// empty.
bool DispatchGrid(GridListHandlers& h, GridNotification& r)
{
    switch (r.code) {
    case kGridDrawCell:
        h.OnDrawCell(r.column, r.row, r);
        return true;
    case kGridCurrentRowChanged:
        h.OnCurrentRowChanged(r.row, r);
        return true;
    case kGridChar:
        h.OnGridChar(r.row, r);
        return true;
    case kGridClick:
        h.OnCellClick(r.row, r);
        return true;
    case kGridRightClick:
        h.OnCellRightClick(r.row, r);
        return true;
    case kGridDoubleClick:
        h.OnCellDoubleClick(r.row, r);
        return true;
    case kGridEnterKey:
        h.OnEnterKey(r.row, r);
        return true;
    case kGridClickOutsideCells:
        h.OnClickOutsideCells(r.row, r);
        return true;
    case kGridKillFocus:
        h.OnGridKillFocus(r.row, r);
        return true;
    case kGridFilesDropped:
        h.OnFilesDropped(r.row, r);
        return true;
    case kGridMovePastLastRow:
        // The two row moves pass flags where the other grid handlers get the row; the row itself
        // is still in the record.
        h.OnMovePastLastRow(r.flags, r);
        return true;
    case kGridMoveBeforeFirstRow:
        h.OnMoveBeforeFirstRow(r.flags, r);
        return true;
    default:
        return false;
    }
}

bool DispatchTopHeading(GridListHandlers& h, GridNotification& r)
{
    switch (r.code) {
    case kGridDrawCell:
        h.OnDrawTopHeading(r.column, r);
        return true;
    case kGridClick:
        h.OnTopHeadingClick(r.column, r);
        return true;
    case kGridRightClick:
        h.OnTopHeadingRightClick(r.column, r);
        return true;
    case kGridDoubleClick:
        h.OnTopHeadingDoubleClick(r.column, r);
        return true;
    case kGridColumnSizeStart:
        h.OnColumnSizeStart(r.column, r);
        return true;
    case kGridColumnSized:
        h.OnColumnSized(r.column, r);
        return true;
    case kGridColumnSizing:
        h.OnColumnSizing(r.column, r);
        return true;
    default:
        return false;
    }
}

bool DispatchSideHeading(GridListHandlers& h, GridNotification& r)
{
    switch (r.code) {
    case kGridDrawCell:
        h.OnDrawSideHeading(r.row, r);
        return true;
    case kGridClick:
        h.OnSideHeadingClick(r.row, r);
        return true;
    case kGridRightClick:
        h.OnSideHeadingRightClick(r.row, r);
        return true;
    case kGridDoubleClick:
        h.OnSideHeadingDoubleClick(r.row, r);
        return true;
    default:
        return false;
    }
}

} // namespace

bool DispatchGridNotification(GridListHandlers& handlers, int childId, GridNotification& record)
{
    switch (childId) {
    case kGridChildId:
        return DispatchGrid(handlers, record);
    case kTopHeadingId:
        return DispatchTopHeading(handlers, record);
    case kSideHeadingId:
        return DispatchSideHeading(handlers, record);
    default:
        return false;
    }
}

// The sign keeps keys apart from characters with the same number: Delete is 46, which is also the
// full stop, so the key gives -46 and the typed character 46.
int32_t GridKeyFlags(int32_t virtualKey)
{
    switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
    case VK_END:
    case VK_HOME:
    case VK_INSERT:
    case VK_DELETE:
        return -virtualKey;
    default:
        return virtualKey >= VK_F1 && virtualKey <= VK_F10 ? -virtualKey : 0;
    }
}

int32_t GridCharFlags(int32_t character)
{
    // The character must come in as 0 to 255. One sign-extended from a signed char, say 233
    // arriving as -23, fails both ranges and gives 0.
    if ((character >= 32 && character <= 126) || (character >= 160 && character <= 255))
        return character;
    return 0;
}

} // namespace qx
