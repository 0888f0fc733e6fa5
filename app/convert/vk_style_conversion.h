// Conversion of the sibling product's output styles (".os") into output styles of this
// program, as Convert File and the open routing run it: recognise the file, ask, open the
// sibling style without a window, ask for the new name, convert, save, open the new style.
//
// Reference-type formats of the sibling style that cannot be read whole are converted as far
// as they were read, and a message after the save says how many there were.
//
// Conversion never changes the source: the new name may be neither the sibling style's path
// nor another path of the same file (a link, "./x.os"), which is refused with message
// IDS_VK_STYLE_SAME_NAME and asked again.
#pragma once

#include <filesystem>

namespace qx {

class CDocument;
struct ConversionContext;

// The extension of sibling styles.
extern const char* const kVKStyleExtension;

// True when the path, with a trailing ".os" (exact case) dropped and ".os" appended, names a
// file that exists. So "x.OS" is not recognised (it looks for "x.OS.os").
bool HasVKOutputStyleFile(const std::filesystem::path& path);

// Converts the sibling style at `path` and answers the new output style opened in its window,
// or null (refused, cancelled, failed; failures are reported). Nothing is written when the
// conversion fails. Questions and the save dialog go through the context's ConversionUi.
CDocument* ConvertVKOutputStyle(ConversionContext& context, const std::filesystem::path& path);

} // namespace qx
