#include "database/fields/workform_doc.h"

#include "database/fields/workform_list.h"

namespace qx {

std::unique_ptr<WorkformDefinition> MakeWorkformDefinition(CWorkformDoc& doc,
                                                           const std::filesystem::path& filePath)
{
    return std::make_unique<WorkformDefinition>(doc.GetTitleString(), doc.m_workformId,
                                                doc.m_fieldSet, doc.m_labels, filePath.string());
}

bool CWorkformDoc::OnSaveDocument(const std::filesystem::path& path)
{
    const std::filesystem::path target = std::filesystem::absolute(path);
    if (!GetPathName().empty() && target != GetPathName())
        m_workformId = TheWorkformList().NewWorkformId();
    if (!CFileBasedDocument::OnSaveDocument(path))
        return false;
    // The document takes the new path only after this returns; the list gets it now.
    TheWorkformList().Update(MakeWorkformDefinition(*this, target));
    return true;
}

} // namespace qx
