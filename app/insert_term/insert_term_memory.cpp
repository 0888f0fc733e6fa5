#include "app/insert_term/insert_term_memory.h"

#include "foundation/text/text_spans.h"
#include "platform/profile.h"

namespace qx {

namespace {

constexpr int kDesktopMargin = 10;

} // namespace

InsertTermMemory ReadInsertTermMemory(const std::string& section, const std::string& key,
                                      const std::string& defaultSource,
                                      const std::string& defaultType)
{
    InsertTermMemory memory;
    memory.source = GetProfileString(section, key + " Source", "");
    if (memory.source.empty())
        memory.source = defaultSource;
    memory.type = GetProfileString(section, key + " Type", defaultType);
    return memory;
}

void WriteInsertTermMemory(const std::string& section, const std::string& key,
                           const std::string& defaultSource, const InsertTermMemory& last)
{
    const bool isDefault = EqualNoCase(last.source, defaultSource);
    WriteProfileString(section, key + " Source", isDefault ? std::string() : last.source);
    WriteProfileString(section, key + " Type", last.type);
}

bool IsPlacementOnDesktop(const PlacementRect& rect, int desktopWidth, int desktopHeight)
{
    return rect.top >= 0 && rect.top < desktopHeight - kDesktopMargin &&
           rect.right > kDesktopMargin && rect.left < desktopWidth - kDesktopMargin;
}

} // namespace qx
