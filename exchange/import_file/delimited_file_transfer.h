// The delimited transfer of the Import File window: the target database opened (created when
// missing; one open read-only is refused), the shown file or a temporary copy of its edited
// text imported (delimited_import.h), and the counts reported naming the file the user
// opened. Also the window's delimited settings in the "Import File" section.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "exchange/delimited/delimited_format.h"
#include "exchange/delimited/delimited_import.h"

namespace qx {

struct DelimitedTransferRequest {
    std::filesystem::path source;          // the document's file
    std::optional<std::string> editedText; // when set, imported from a temporary copy
    DelimitedFormat format;
    std::filesystem::path database;
    std::string charset; // the text's character set; empty: recognised
};

// False (nothing imported) when the database cannot be opened or the copy written.
DelimitedImportResult RunDelimitedFileTransfer(const DelimitedTransferRequest& request,
                                               const DelimitedImportHooks& hooks);

// "Delimited Format Type" (default 0, Comma) and "Custom Import Format Definition" (the
// Custom preset when absent).
struct DelimitedImportSettings {
    int type = 0;
    DelimitedFormat custom;
    DelimitedFormat Format() const { return FormatOfType(type, custom); }
};
DelimitedImportSettings ReadDelimitedImportSettings();
void WriteDelimitedImportSettings(DelimitedImportSettings& settings);

} // namespace qx
