// Template texts typed in the editor or read from style files: parse them in both forms and
// convert them both ways. Positions must stay inside the text, and converting a stored
// template for display and back must give the same stored template.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "styles/templates/template_conversion.h"
#include "styles/templates/template_parser.h"
#include "styles/templates/template_token_table.h"

namespace {

// A workform with some fields unused and labels holding structural characters.
std::string Label(int field)
{
    if (field % 7 == 0)
        return std::string(qx::kUnusedFieldLabel);
    if (field == 3)
        return "A|B \xAB"
               "x\xBB";
    if (field == 4)
        return "";
    return "Field " + std::to_string(field);
}

void CheckPositions(const qx::TemplateElementList& list, std::size_t size)
{
    for (const qx::TemplateElement& e : list.Elements())
        if (e.p1 > size || e.p2 > size || e.p3 > size || e.p4 > size)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool inText = size > 0 && (data[0] & 1);

    qx::TemplateTokenTable stored;
    stored.BuildStoredTable();
    qx::TemplateTokenTable display;
    display.BuildDisplayTable(inText, Label);
    for (const qx::TemplateTokenTable* table : {&stored, &display}) {
        qx::TemplateElementList list;
        qx::ParseTemplate(*table, text, list);
        CheckPositions(list, text.size());
    }

    const std::string once = qx::DisplayToStoredTemplateText(text, Label, inText);
    const std::string shown = qx::StoredToDisplayTemplateText(once, Label, inText);
    if (qx::DisplayToStoredTemplateText(shown, Label, inText) != once)
        std::abort();
    return 0;
}
