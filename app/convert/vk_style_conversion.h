// Conversion of the sibling product's output styles (".os") into output styles of this
// program, as Convert File and the open routing run it: recognise the file, ask, open the
// sibling style without a window, ask for the new name, convert, save, open the new style.
//
// Conversion never changes the source: the new name may be neither the sibling style's path
// nor another path of the same file (a link, "./x.os"), which is refused with message 17004
// and asked again.
#pragma once

#include <filesystem>
#include <functional>

namespace qx {

class CDocument;
class CQuillexApp;

inline constexpr unsigned kVKStylePathError = 17001;     // empty path
inline constexpr unsigned kVKStyleAskToConvert = 17002;  // Yes / No
inline constexpr unsigned kVKStyleSameNameError = 17004; // the new name is the source's

// The extension of sibling styles.
extern const char* const kVKStyleExtension;

// True when the path, with a trailing ".os" (exact case) dropped and ".os" appended, names a
// file that exists. So "x.OS" is not recognised (it looks for "x.OS.os").
bool HasVKOutputStyleFile(const std::filesystem::path& path);

// The save dialog: `name` holds the proposal and receives the choice; false on Cancel. When
// empty, the program's file dialog asks (Save As title, output style filter).
using VKStyleSavePrompt = std::function<bool(std::filesystem::path& name)>;

// Converts the sibling style at `path` and answers the new output style opened in its window,
// or null (refused, cancelled, failed; failures are reported). Nothing is written when the
// conversion fails.
CDocument* ConvertVKOutputStyle(CQuillexApp& app, const std::filesystem::path& path,
                                const VKStyleSavePrompt& prompt = {});

} // namespace qx
