// Fixtures of the application's core tests: document kinds that answer by their file header,
// registered under the program's template ids, and an application object over them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/quillex_app.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "platform/q_file.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

// The version of the fixture's documents: a current one for every kind (earlier databases
// and styles are below 0x400).
inline constexpr uint16_t kKindDocVersion = 0x0400;

// A stream document of any kind: the common header and nothing else.
class KindDoc : public CFileBasedDocument {
public:
    explicit KindDoc(uint16_t kind) : m_kind(kind) {}
    CQFile& GetStorageFile() override { return m_file; }
    uint16_t GetFileKind() const override { return m_kind; }
    uint16_t GetFileVersion() const override { return kKindDocVersion; }
    uint16_t GetHeaderWord1() const override { return kStreamFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return kStreamFileHeaderWord; }

private:
    uint16_t m_kind;
    CQFile m_file;
};

// Conversions that record what was asked and answer as told.
class RecordingConversions : public FileConversions {
public:
    ConvertResult ConvertWithLibrary(const std::filesystem::path& library,
                                     const std::filesystem::path&) override
    {
        asked.push_back(library.filename().string());
        const auto it = answers.find(library.filename().string());
        return it == answers.end() ? ConvertResult::NotAccepted : it->second;
    }
    std::vector<std::string> asked;
    std::map<std::string, ConvertResult> answers;
};

class AppFixture {
public:
    AppFixture()
    {
        SetFrameFactory(&frames);
        SetDocViewHost(&host);
        // Database, output style and workform kinds, in the program's order.
        for (auto [id, kind, strings] :
             {std::tuple{kDatabaseTemplateId, kDatabaseFileKind, "\n\nDatabase\nDatabases\n.qdt"},
              std::tuple{135u, kOutputStyleFileKind, "\nStyle\nStyle\nStyles\n.qos"},
              std::tuple{kWorkformTemplateId, kWorkformFileKind,
                         "\nWorkform\nWorkform\nWorkforms\n.qwf"}}) {
            const uint16_t k = kind;
            app.GetDocManager().AddDocTemplate(std::make_unique<CFileDocTemplate>(
                id, strings, [k] { return new KindDoc(k); }, "", nullptr, k, kKindDocVersion));
        }
        app.SetConversions(&conversions);
        app.SetConverterLibraries(
            {dir.File("VK6Cnvrt.so"), dir.File("LXCnvrt.so"), dir.File("VK8Cnvrt.so")});
    }
    ~AppFixture()
    {
        app.GetDocManager().CloseAllDocuments(true);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
    }

    // A file of `kind` (just its header) at `name` in the folder.
    std::filesystem::path MakeFile(const std::string& name, uint16_t kind)
    {
        const auto path = dir.File(name);
        KindDoc doc(kind);
        doc.m_bAutoDelete = false;
        doc.OnNewDocument();
        doc.OnSaveDocument(path);
        return path;
    }

    ScopedConfigDir config;
    TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    RecordingConversions conversions;
    CQuillexApp app;
};

} // namespace qx::test
