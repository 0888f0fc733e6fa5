/*
 * Keeps one tagged transfer engine behind an automation object and passes the client's calls to
 * it. The other methods test only whether the engine exists, so after an Initialize that returned
 * false the calls still reach the engine and get its own answers.
 */
#include "app/automation/transfer_tagged_file.h"

#include "exchange/tagged/tagged_transfer_engine.h"

namespace qx {

// Defined here, where the engine's type is complete: the header only declares that type, and
// unique_ptr cannot destroy an incomplete one.
TransferTaggedFileProxy::TransferTaggedFileProxy() = default;
TransferTaggedFileProxy::~TransferTaggedFileProxy() = default;

bool TransferTaggedFileProxy::Initialize()
{
    // A repeated Initialize keeps the same engine with its quoting already turned off, and only
    // initializes it again.
    if (!m_engine) {
        m_engine = std::make_unique<TaggedTransferEngine>();
        // The client may name any file this user can read: none of it is told back.
        m_engine->SetQuoteFormatText(false);
    }
    return m_engine->Initialize();
}

bool TransferTaggedFileProxy::SetTargetDatabase(const std::filesystem::path& path)
{
    return m_engine && m_engine->SetTargetDatabase(path);
}

bool TransferTaggedFileProxy::SetImportFormat(const std::filesystem::path& path)
{
    return m_engine && m_engine->SetImportFormat(path);
}

bool TransferTaggedFileProxy::SetImportFile(const std::filesystem::path& path)
{
    return m_engine && m_engine->SetImportFile(path);
}

bool TransferTaggedFileProxy::BeginImport()
{
    return m_engine && m_engine->BeginImport();
}

bool TransferTaggedFileProxy::ProcessFile()
{
    return m_engine && m_engine->ProcessFile();
}

void TransferTaggedFileProxy::EndImport()
{
    if (m_engine)
        m_engine->EndImport();
}

int32_t TransferTaggedFileProxy::GetProgressMax() const
{
    return m_engine ? m_engine->GetProgressMax() : 0;
}

int32_t TransferTaggedFileProxy::GetProgressValue() const
{
    return m_engine ? m_engine->GetProgressValue() : 0;
}

std::string TransferTaggedFileProxy::GetLastError() const
{
    return m_engine ? m_engine->GetLastError() : std::string();
}

ImportReport TransferTaggedFileProxy::GetReport() const
{
    return m_engine ? m_engine->GetReport() : ImportReport();
}

} // namespace qx
