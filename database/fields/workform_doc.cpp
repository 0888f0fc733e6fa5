#include "database/fields/workform_doc.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "database/fields/workform_list.h"
#include "platform/archive.h"

namespace qx {
namespace {

// Open workform documents, so a new id is never one that an unsaved document holds.
std::set<const CWorkformDoc*>& OpenDocuments()
{
    static std::set<const CWorkformDoc*> documents;
    return documents;
}

bool HeldByOpenDocument(const CWorkformDoc& self, int16_t id)
{
    return std::any_of(
        OpenDocuments().begin(), OpenDocuments().end(),
        [&](const CWorkformDoc* doc) { return doc != &self && doc->m_workformId == id; });
}

int16_t FreshWorkformId(const CWorkformDoc& self)
{
    int16_t id = TheWorkformList().NewWorkformId();
    while (HeldByOpenDocument(self, id))
        id = TheWorkformList().NewWorkformId();
    return id;
}

// Another workform file already publishes this id.
bool IdTakenByAnotherFile(int16_t id, const std::filesystem::path& path)
{
    if (!TheWorkformList().Exists(id))
        return false;
    const std::string& owner = TheWorkformList().FindById(id)->GetFilePath();
    return owner.empty() || !IsSameFilePath(owner, path);
}

} // namespace

bool IsSameFilePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    // A file not written yet has no identity: compare what the paths resolve to.
    const auto canonicalA = std::filesystem::weakly_canonical(a, error);
    if (error)
        return a == b;
    const auto canonicalB = std::filesystem::weakly_canonical(b, error);
    return !error && canonicalA == canonicalB;
}

std::unique_ptr<WorkformDefinition> MakeWorkformDefinition(CWorkformDoc& doc,
                                                           const std::filesystem::path& filePath)
{
    // The definition cuts the name to the 31 characters its stored form holds.
    return std::make_unique<WorkformDefinition>(doc.GetTitleString(), doc.m_workformId,
                                                doc.m_fieldSet, doc.m_labels, filePath.string());
}

ServiceSlot<WorkformSavedHandler>& WorkformSavedSlot()
{
    static ServiceSlot<WorkformSavedHandler> slot("workformSaved");
    return slot;
}

ServiceSlot<WorkformOpener>& WorkformOpenerSlot()
{
    static ServiceSlot<WorkformOpener> slot("openWorkform");
    return slot;
}

CWorkformDoc::CWorkformDoc()
{
    OpenDocuments().insert(this);
}

CWorkformDoc::~CWorkformDoc()
{
    OpenDocuments().erase(this);
}

bool CWorkformDoc::OnNewDocument()
{
    m_workformId = FreshWorkformId(*this);
    SetTitleString(kUntitledWorkformName);
    m_fieldSet = kNewWorkformFields;
    const WorkformDefinition& builtIn = *TheWorkformList().GetDefaultDefinition();
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        m_labels[n - 1] = builtIn.GetFieldLabel(n);
    return CFileBasedDocument::OnNewDocument();
}

void CWorkformDoc::Serialize(CArchive& ar)
{
    CFileBasedDocument::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(m_workformId);
        m_fieldSet.Serialize(ar);
        for (const std::string& label : m_labels)
            ar << label;
        return;
    }
    uint16_t id = 0;
    ar >> id;
    FieldSet fields;
    fields.Serialize(ar);
    WorkformLabels labels;
    for (std::string& label : labels)
        ar >> label;
    m_workformId = static_cast<int16_t>(id);
    m_fieldSet = fields;
    m_labels = std::move(labels);
}

bool CWorkformDoc::OnSaveDocument(const std::filesystem::path& path)
{
    return SaveWorkform(path, true);
}

bool CWorkformDoc::SaveWorkform(const std::filesystem::path& path, bool renumber)
{
    const std::filesystem::path target = std::filesystem::absolute(path);
    const int16_t previousId = m_workformId;
    if (renumber) {
        const bool copy = m_file.IsOpen() && !IsSameFilePath(m_file.GetPath(), target);
        if (copy || IdTakenByAnotherFile(m_workformId, target))
            m_workformId = FreshWorkformId(*this);
    }
    if (!CFileBasedDocument::OnSaveDocument(path)) {
        // Keeping a fresh id would give the file it came from a new id at the next Save.
        m_workformId = previousId;
        return false;
    }
    // The document takes the new path only after this returns; the list gets it now.
    TheWorkformList().Update(MakeWorkformDefinition(*this, target));
    WorkformSavedSlot().Get()(*this);
    return true;
}

} // namespace qx
