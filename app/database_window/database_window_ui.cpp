/*
 * Registers the function that turns a database document into a window with its content built, or
 * yields null when the document is of another type or the content fails.
 */
#include "app/database_window/database_window_ui.h"

#include "app/database_window/database_frame_ui.h"
#include "database/db_document.h"

namespace qx {

inline constexpr const char* kDatabaseFrameClassName = "DBDatabaseFrame";

void InstallDatabaseWindow(WxFrameFactory& factory)
{
    factory.RegisterFrameClass(
        kDatabaseFrameClassName,
        [](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) -> CMDIChildFrame* {
            auto* database = dynamic_cast<DBDocument*>(&doc);
            if (!database)
                return nullptr;
            auto* frame = new DBDatabaseFrame(parent, *database);
            if (!frame->CreateFrameContent()) {
                // The frame already exists under its parent, perhaps with some bars made, so it is
                // destroyed before null is returned.
                frame->DestroyFrame();
                return nullptr;
            }
            return frame;
        });
}

} // namespace qx
