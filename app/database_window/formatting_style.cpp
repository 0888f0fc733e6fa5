/*
 * Passes the path and the style pointer straight on to the output style opener.
 */
#include "app/database_window/formatting_style.h"

#include "styles/output_style_opener.h"

namespace qx {

DocumentRef OpenFormattingStyle(const std::string& path, COutputStyleDoc*& style)
{
    return OpenOutputStyleToFormat(path, style);
}

} // namespace qx
