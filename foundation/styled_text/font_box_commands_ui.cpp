/*
 * Connects the toolbar's font boxes to a styled-text control in both directions. Applying parses
 * the text of the box that sent the command and touches the selection only once a face or size has
 * come out of it; showing reads the selection back and writes the box's text.
 */
#include "foundation/styled_text/font_box_commands_ui.h"

#include <string>

#include "foundation/format_run.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/text/text_edge.h"
#include "foundation/views/font_boxes.h"
#include "platform/docview/cmd_target.h"
#include "resources/command_ids.h"

namespace qx {

bool ApplyFontBoxChoice(CPaigeEdit& edit, unsigned id)
{
    const std::string* chosen = ChosenFontBoxText();
    if (!chosen)
        return false;
    if (id == ID_FONT_NAME) {
        const auto face = FontBoxFace(*chosen);
        if (!face)
            return false;
        edit.SetSelectionFont(*face, FormatRun::kDefaultCharset, true);
        return true;
    }
    if (id == ID_FONT_SIZE) {
        const auto points = FontBoxPointSize(*chosen);
        if (!points)
            return false;
        edit.SetSelectionPointSize(*points, true);
        return true;
    }
    return false;
}

void ShowFontBoxState(CPaigeEdit& edit, unsigned id, CCmdUI& ui)
{
    if (id == ID_FONT_NAME) {
        std::string face;
        ui.SetText(PaigeGetFaceName(&edit, face) ? StoredToUtf8(face) : std::string());
    } else if (id == ID_FONT_SIZE) {
        int points = 0;
        // A size of 0 or less is treated like a mixed selection, so it never appears as a number.
        const bool uniform = PaigeGetPointSize(&edit, points) && points > 0;
        ui.SetText(FontBoxSizeText(uniform ? std::optional<int>(points) : std::nullopt));
    }
}

} // namespace qx
