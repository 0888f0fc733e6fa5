// Any file opened in a text editor view becomes the editor's text and goes back to bytes on
// save: the text never holds a zero byte or a CR, and the bytes of a file without a zero byte
// come back unchanged unless its line breaks mixed forms (then every break takes the form
// found, and reading the written bytes again gives the same text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/editor/editor_file_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qx::EditorFileText read = qx::ReadEditorFileText(bytes);
    if (read.text.find('\0') != std::string::npos || read.text.find('\r') != std::string::npos)
        std::abort();
    if (read.cutAtZero != (bytes.find('\0') != std::string::npos))
        std::abort();
    const std::string written = qx::WriteEditorFileText(read.text, read.lineBreaks);
    const qx::EditorFileText again = qx::ReadEditorFileText(written);
    if (again.text != read.text ||
        (written != bytes && !read.cutAtZero &&
         qx::WriteEditorFileText(again.text, again.lineBreaks) != written))
        std::abort();
    return 0;
}
