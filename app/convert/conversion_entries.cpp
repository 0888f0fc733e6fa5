#include "app/convert/conversion_entries.h"

#include "app/convert/earlier_database_command.h"
#include "app/convert/earlier_style_entry.h"
#include "app/convert/vk_style_conversion.h"
#include "exchange/convert/earlier_database_file.h"

namespace qx {

namespace {

ConversionEntries MakeEntries()
{
    ConversionEntries entries;
    // One block per converter, each setting its own members.
    // Earlier block-format databases with their settings file.
    entries.isEarlierDatabaseFile = IsEarlierDatabaseFile;
    entries.convertEarlierDatabase = ConvertEarlierDatabaseEntry;
    // Earlier-version ".qnc" style files and the sibling product's ".os" output styles.
    entries.readEarlierStyle = ReadEarlierStyleEntry;
    entries.hasVKOutputStyleFile = HasVKOutputStyleFile;
    entries.convertVKOutputStyle = ConvertVKOutputStyle;
    return entries;
}

} // namespace

const ConversionEntries& ProgramConversionEntries()
{
    static const ConversionEntries entries = MakeEntries();
    return entries;
}

} // namespace qx
