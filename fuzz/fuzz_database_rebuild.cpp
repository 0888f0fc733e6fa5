// Rebuilds arbitrary bytes, taken as the data file of a database, into a new database: the
// header reader, the salvage walk over the record tree and the group copy meet damaged input,
// and every box is answered with Cancel.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "database/db_document.h"
#include "exchange/convert/database_rebuild.h"
#include "foundation/doc_view_host.h"
#include "fuzz/fuzz_file.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"

namespace {

using namespace qx;

class CancelEverything : public PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return IDCANCEL; }
};

struct FuzzSteps : RebuildSteps {
    explicit FuzzSteps(std::string to) : target(std::move(to)) {}
    std::optional<std::filesystem::path> ChooseTarget(const std::filesystem::path&,
                                                      const std::string&) override
    {
        return std::filesystem::path(target);
    }
    bool ChooseWorkformRemap(WorkformRemapMap&) override { return true; }
    bool ShowDocument(DBDocument&) override { return true; }
    std::string target;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CancelEverything prompts;
    static StandardDocViewHost host;
    static HeadlessFrameFactory frames;
    SetPromptService(&prompts);
    SetDocViewHost(&host);
    SetFrameFactory(&frames);
    const std::string source = fuzz::FuzzFilePath("rebuild_source", ".qdt");
    const std::string target = fuzz::FuzzFilePath("rebuild_target", ".qdt");
    if (fuzz::WriteFuzzFile(source, data, size)) {
        FuzzSteps steps(target);
        try {
            RebuildDatabase(source, IDS_REBUILDING_DATABASE, false, steps);
        } catch (const CException&) {
        }
    }
    std::remove(source.c_str());
    std::remove(target.c_str());
    std::remove((target.substr(0, target.size() - 4) + ".qdx").c_str());
    SetFrameFactory(nullptr);
    SetDocViewHost(nullptr);
    SetPromptService(nullptr);
    return 0;
}
