// What the style editor reads from outside: stored templates of style files, repaired and
// shown in display form, and lengths typed into the settings sheet. A repaired template must
// parse without error and survive the round trip through the display form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "styles/editor/style_settings_pages.h"
#include "styles/editor/template_editing.h"
#include "styles/templates/template_conversion.h"
#include "styles/templates/template_parser.h"

namespace {

std::string Label(int field)
{
    return field % 3 == 0 ? "---" : "Field " + std::to_string(field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto twips = qx::ParseMeasurement(text))
        (void)qx::MeasurementRangeError(*twips, -11520, 11520);

    qx::CStyledString stored(text);
    qx::RepairTemplateGroups(stored);
    qx::TemplateTokenTable table;
    table.BuildStoredTable();
    qx::TemplateElementList list;
    qx::ParseTemplate(table, stored.GetText(), list);
    if (list.Error() != qx::TemplateParseError::None)
        std::abort();
    for (bool inText : {false, true}) {
        const qx::CStyledString display = qx::StoredToDisplayTemplate(stored, &Label, inText);
        (void)qx::DisplayToStoredTemplate(display, &Label, inText);
        (void)qx::InsertFieldToken(display.GetText());
    }
    return 0;
}
