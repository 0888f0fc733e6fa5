#include "app/convert/conversion_entries.h"

namespace qx {

namespace {

ConversionEntries MakeEntries()
{
    ConversionEntries entries;
    // One block per converter, each setting its own members.
    return entries;
}

} // namespace

const ConversionEntries& ProgramConversionEntries()
{
    static const ConversionEntries entries = MakeEntries();
    return entries;
}

} // namespace qx
