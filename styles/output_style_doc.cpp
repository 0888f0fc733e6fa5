/*
 * Connects an output style to the life cycle of a document: the base class does the common file
 * work and the style reads and writes its own body. All style documents share one environment,
 * which must be set before a file is read, because old or moved contents are resolved with it.
 */
#include "styles/output_style_doc.h"

#include "database/fields/workform_definition.h"
#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/docview/view.h"

namespace qx {

namespace {

OutputStyleEnvironment& Environment()
{
    static OutputStyleEnvironment environment;
    return environment;
}

} // namespace

void COutputStyleDoc::SetEnvironment(const OutputStyleEnvironment& environment)
{
    Environment() = environment;
}

const OutputStyleEnvironment& COutputStyleDoc::GetEnvironment()
{
    return Environment();
}

uint16_t COutputStyleDoc::GetFileKind() const
{
    return kOutputStyleFileKind;
}
uint16_t COutputStyleDoc::GetFileVersion() const
{
    return kOutputStyleFileVersion;
}

void COutputStyleDoc::Serialize(CArchive& ar)
{
    // The base goes first: the file version it leaves tells the body which layout to read.
    CFileBasedDocument::Serialize(ar);
    m_style.storedVersion = ar.IsLoading() ? GetStoredFileVersion() : kOutputStyleFileVersion;
    m_style.SerializeBody(ar, GetEnvironment());
    if (ar.IsLoading())
        SetStoredFileVersion(m_style.storedVersion);
}

bool COutputStyleDoc::OnNewDocument()
{
    if (!CFileBasedDocument::OnNewDocument())
        return false;
    const auto& labels = GetEnvironment().defaultWorkformLabel;
    if (labels) {
        m_style.InitNewStyle(labels);
    } else {
        // Before the program has set the environment, the built-in field names stand in.
        m_style.InitNewStyle(TemplateTokenTable::LabelsOf(DefaultWorkformDefinition()));
    }
    return true;
}

bool COutputStyleDoc::DoSave(const std::filesystem::path& path, bool replace)
{
    // Views before the refusing one have already stored their edits in the style; only the file
    // stays unwritten.
    for (CView* view : GetViews()) {
        if (!view->UpdateData(true))
            return false;
    }
    return CFileBasedDocument::DoSave(path, replace);
}

void COutputStyleDoc::DeleteContents()
{
    // A fresh style also empties the maps, which reading only adds to.
    m_style = OutputStyle();
}

} // namespace qx
