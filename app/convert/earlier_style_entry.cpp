/*
 * Drives the earlier-style reader line by line until it is done; a reader left without a target
 * means that the style was given up.
 */
#include "app/convert/earlier_style_entry.h"

#include "app/convert/conversion_entries.h"
#include "database/fields/workform_list.h"
#include "exchange/convert/earlier_style_reader.h"

namespace qx {

bool ReadEarlierStyleEntry(ConversionContext& context, CFile& source, COutputStyleDoc& style)
{
    EarlierStyleReader reader(
        source, style, TheWorkformList(),
        [&context](const std::string& missing) { return context.ui.ChooseWorkform(missing); });
    reader.Begin();
    while (!reader.IsDone())
        reader.ParseLine();
    return reader.GetTarget() != nullptr;
}

} // namespace qx
