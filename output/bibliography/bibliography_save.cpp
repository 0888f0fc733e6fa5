#include "output/bibliography/bibliography_save.h"

#include "foundation/tasks/progress.h"
#include "output/print/record_list_output.h"

namespace qx {

BibliographySaveResult WriteBibliography(BibliographyEntryStream& stream,
                                         ProgressReporter& progress)
{
    BibliographySaveResult result;
    if (!stream.Begin())
        return result;
    result.begun = true;
    bool going = progress.UpdateProgress(0);
    while (going && stream.WriteNext()) {
        ++result.entries;
        going = progress.UpdateProgress(result.entries);
    }
    result.stopped = !going;
    stream.End();
    if (result.stopped)
        stream.EndOutputRun();
    return result;
}

} // namespace qx
