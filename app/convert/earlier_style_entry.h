// The conversion dispatch's reading of earlier-version ".qnc" style files: the style reader
// over the program's workform list, with the workform choice asked through the conversion's
// dialogs.
#pragma once

namespace qx {

class CFile;
class COutputStyleDoc;
struct ConversionContext;

// Reads `source` (open at its start) into `style`; false when the user gave up a workform
// choice (EarlierStyleReading of conversion_entries.h). The dispatch closes the source.
bool ReadEarlierStyleEntry(ConversionContext& context, CFile& source, COutputStyleDoc& style);

} // namespace qx
