// RunTaggedFileTransfer: the whole tagged-file transfer of the Import File window: the source
// (the document's file, or a temporary copy of edited text), the engine driven under a
// progress window with Stop, and the closing message.
//
// Messages: a failing step shows the engine's sentence naming the step; records imported or
// duplicates discarded show IDS_IMPORT_SUCCEEDED with the counts, naming the file the user opened
// (never the temporary copy) and the database; nothing imported shows IDS_IMPORT_FOUND_NOTHING.
// After a failure part way the records stored so far stay, and IDS_IMPORT_SUCCEEDED follows the
// failure message when there are any. The engine is always released and the temporary copy always
// deleted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "exchange/import/import_report.h"

namespace qx {

struct TaggedTransferRequest {
    std::filesystem::path source;          // the document's file
    std::optional<std::string> editedText; // when set, transferred from a temporary copy
    std::filesystem::path configuration;
    std::filesystem::path database;
    std::string charset; // the text's character set; empty: recognised
};

struct TaggedTransferOutcome {
    bool succeeded = false; // every step ran to the end of the file (or Stop was pressed)
    bool stopped = false;
    int32_t imported = 0;
    int32_t discarded = 0;
};

TaggedTransferOutcome RunTaggedFileTransfer(const TaggedTransferRequest& request);

} // namespace qx
