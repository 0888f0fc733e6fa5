// Record images an automation client hands to the import interface: every image either is
// stored within the record limits or ends in an exception with nothing stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "database/db_document.h"
#include "database/record.h"
#include "database/record_id.h"
#include "database/record_set.h"
#include "exchange/import/application_services.h"
#include "exchange/import/import_interface.h"
#include "foundation/transfer/object_variant.h"
#include "platform/prompt.h"

namespace {

struct SilentPrompt : qx::PromptService {
    int Show(const std::string&, unsigned style, unsigned) override
    {
        return qx::DefaultAnswer(style);
    }
};

// A new database per input, closed and deleted before the input returns: a database left
// open until exit would be closed after the thread-local buffers of its trees are gone.
struct Target {
    explicit Target(const std::filesystem::path& folder) : folder(folder)
    {
        std::filesystem::create_directories(folder);
        doc.m_bAutoDelete = false;
        if (!doc.OpenFile(folder / "fuzz.qdt", qx::kOpenCreateIfMissing))
            std::abort();
        object.AttachDocument(&doc);
    }
    ~Target()
    {
        object.AttachDocument(nullptr);
        doc.OnCloseDocument();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    qx::DBDocument doc;
    qx::DefaultApplicationServices services;
    qx::ImportInterface object{services};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentPrompt prompt;
    qx::SetPromptService(&prompt);
    Target target(std::filesystem::temp_directory_path() /
                  ("qx_fuzz_import_" + std::to_string(::getpid())));
    const int32_t before = target.doc.GetAllRecords().Count();
    int32_t number = -1;
    bool saved = false;
    try {
        saved = target.object.AddRecord({qx::kVariantByteArray, {data, data + size}}, number);
    } catch (const qx::CException&) {
    }
    const int32_t after = target.doc.GetAllRecords().Count();
    if (!saved || number < 0) {
        if (after != before)
            std::abort(); // refused, yet something was stored
        return 0;
    }
    if (after != before + 1)
        std::abort();
    qx::DBRecord stored;
    stored.m_bAutoDelete = false;
    target.doc.ReadRecord(stored, number);
    if (stored.GetRecordIdText().size() > qx::kMaxRecordIdLength)
        std::abort();
    for (int n = 1; n <= qx::kRecordFieldCount; ++n)
        if (stored.GetField(n).GetText().size() > qx::kMaxFieldLength)
            std::abort();
    return 0;
}
