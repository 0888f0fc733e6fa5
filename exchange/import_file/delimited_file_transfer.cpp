/*
 * Runs one delimited import from a request and keeps the delimited settings in the profile. Edited
 * text goes to a temporary copy first, then the database is opened, and only then does the import
 * read the copy or the source file. A failure in either of the first two steps returns an empty
 * result.
 */
#include "exchange/import_file/delimited_file_transfer.h"

#include "database/db_document.h"
#include "exchange/import/application_services.h"
#include "exchange/import/temporary_import_file.h"
#include "exchange/import_file/import_file_doc.h"
#include "foundation/profile_items.h"
#include "platform/profile.h"

namespace qx {

DelimitedImportResult RunDelimitedFileTransfer(const DelimitedTransferRequest& request,
                                               const DelimitedImportHooks& hooks)
{
    // Declared before the document reference and so destroyed after it: the copy exists for the
    // whole import.
    TemporaryImportFile copy;
    if (request.editedText && !copy.Write(*request.editedText))
        return {};
    DefaultApplicationServices services;
    // Held for the import: the document may have been opened for it alone.
    const DocumentRef document(services.OpenDatabase(request.database));
    if (!document.Get())
        return {};
    return ImportDelimitedFile(*static_cast<DBDocument*>(document.Get()),
                               request.editedText ? copy.Path() : request.source, request.format,
                               hooks, request.source, request.charset);
}

DelimitedImportSettings ReadDelimitedImportSettings()
{
    DelimitedImportSettings settings;
    settings.type = GetProfileInt(kImportFileSection, "Delimited Format Type", 0);
    // A stored number outside the enum, such as -1, becomes 0, so the window's list and
    // FormatOfType get a type they know.
    if (settings.type < 0 || settings.type > static_cast<int>(DelimitedFormatType::Custom))
        settings.type = 0;
    // The preset goes in first, so it stands when the profile holds no definition.
    settings.custom = DelimitedPreset(DelimitedFormatType::Custom);
    ReadProfileObject(kImportFileSection, "Custom Import Format Definition", settings.custom);
    return settings;
}

void WriteDelimitedImportSettings(DelimitedImportSettings& settings)
{
    WriteProfileInt(kImportFileSection, "Delimited Format Type", settings.type);
    WriteProfileObject(kImportFileSection, "Custom Import Format Definition", settings.custom);
}

} // namespace qx
