/*
 * Runs a stream through the shared save loop, with the entry count as position: after the third
 * entry, progress gets 3.
 */
#include "output/bibliography/bibliography_save.h"

#include "output/bibliography/record_list_output.h"

namespace qx {

BibliographySaveResult WriteBibliography(BibliographyEntryStream& stream,
                                         ProgressReporter& progress)
{
    BibliographySaveResult result;
    WriteEntries(stream, progress, result, [&result] { return ++result.entries; });
    return result;
}

} // namespace qx
