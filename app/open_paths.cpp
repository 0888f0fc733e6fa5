/*
 * Turns the text of an open request into one comparable absolute path, and writes it out only
 * after the last check has passed.
 */
#include "app/open_paths.h"

#include <algorithm>
#include <cctype>

#include "foundation/file_doc_manager.h"

namespace qx {

bool NormalizeOpenPath(const std::string& text, std::filesystem::path& out)
{
    const std::string stripped = StripPathQuotes(text);
    if (stripped.empty() || stripped.find('\0') != std::string::npos)
        return false;
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(stripped, ec);
    if (ec)
        return false;
    // Resolves the links of the part that exists; a missing tail stays as written.
    if (auto canonical = std::filesystem::weakly_canonical(path, ec); !ec)
        path = canonical;
    else
        path = path.lexically_normal();
    // Measured after links are resolved, since that can lengthen the path; native sizes count
    // bytes, so a UTF-8 "é" takes two.
    if (path.native().size() > kMaxPathLength)
        return false;
    for (const auto& part : path)
        if (part.native().size() > kMaxNameLength)
            return false;
    out = path;
    return true;
}

} // namespace qx
