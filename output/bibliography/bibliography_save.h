// Saving a bibliography into a word-processor file: the entries of a prepared stream, one
// progress step each, into the stream's file writer.
//
// Stop keeps what was written: the output run is still ended, so the file is a complete RTF,
// HTML or text document holding the entries so far. The writer's file is a replacing output
// file: its bytes replace the chosen file only when the document is complete, so a save that
// fails or is stopped before the first entry leaves an existing file as it was.
#pragma once

#include <cstdint>

#include "foundation/tasks/progress.h"

namespace qx {

class BibliographyEntryStream;

// The loop of every save: progress at 0, then at `position()` after each entry written, until
// the stream ends or Stop is pressed; a stopped stream still ends its output run. Fills the
// result's `begun` and `stopped`.
template <class Stream, class Result, class Position>
void WriteEntries(Stream& stream, ProgressReporter& progress, Result& result, Position position)
{
    if (!stream.Begin())
        return;
    result.begun = true;
    bool going = progress.UpdateProgress(0);
    while (going && stream.WriteNext())
        going = progress.UpdateProgress(position());
    result.stopped = !going;
    stream.End();
    if (result.stopped)
        stream.EndOutputRun();
}

struct BibliographySaveResult {
    bool begun = false;   // the stream could start
    bool stopped = false; // Stop was pressed
    std::int32_t entries = 0;
};

// Runs the stream: position 0 before the first entry, then the number of entries written, so
// the position never passes a range of 0 to the number of records. The
// caller then deletes the stream and the writer (the writer's end of output moved the file
// into place). Exceptions of the stream and the writer pass through.
BibliographySaveResult WriteBibliography(BibliographyEntryStream& stream,
                                         ProgressReporter& progress);

} // namespace qx
