/*
 * Turns an open request into an absolute path for the base manager, gives a frame to a document
 * that is open without views, and carries the list of open files from one session to the next in
 * the profile. CloseAllDocuments gathers that list before the base closes anything, because it is
 * read from live documents and their frames. WriteRestoredFiles and ReadRestoredFiles must agree
 * on the section and on entry names that count from 1. DoPromptFileName asks one overridable hook
 * for the start folder and reports the chosen folder to another.
 */
#include "foundation/file_doc_manager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "foundation/file_doc_template.h"
#include "foundation/messages/open_failure.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/document.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/profile.h"
#include "platform/settings.h"

namespace qx {

// For example, "a b.qdt" /x with its quotes becomes a b.qdt: the first quote goes, then the last
// one with everything after it. A lone quote gives an empty text.
std::string StripPathQuotes(const std::string& text)
{
    std::string result = text;
    if (!result.empty() && result.front() == '"')
        result.erase(0, 1);
    const size_t last = result.rfind('"');
    if (last != std::string::npos)
        result.erase(last);
    return result;
}

CDocument* CFileDocManager::OpenDocumentFile(const std::filesystem::path& requested)
{
    std::filesystem::path path = StripPathQuotes(requested.string());
    std::error_code ec;
    // The normal form resolves "." and ".." by text alone. When the absolute path cannot be
    // formed, the path stays as typed.
    if (const auto full = std::filesystem::absolute(path, ec); !ec)
        path = full.lexically_normal();

    return CDocManager::OpenDocumentFile(path);
}

void CFileDocManager::ReportUnrecognisedFile(const std::filesystem::path& path)
{
    GetDocViewHost().ShowMessage(OpenFailureMessageId(DiagnoseOpenFailure(path)),
                                 path.filename().string());
}

CDocument* CFileDocManager::ShowOpenDocument(CDocTemplate& tmpl, CDocument* open)
{
    auto* fileTemplate = dynamic_cast<CFileDocTemplate*>(&tmpl);
    // Answers null when the frame fails, since ShowDocument may already have closed the document.
    if (open->GetViews().empty() && fileTemplate)
        return fileTemplate->ShowDocument(open) ? open : nullptr;
    return CDocManager::ShowOpenDocument(tmpl, open);
}

std::vector<std::filesystem::path> CFileDocManager::RestoredFiles() const
{
    // In the order of the main window's tabs, so they come back as they stood; documents
    // whose frames have no place keep the order they were opened in, template by template.
    std::vector<std::pair<int, std::filesystem::path>> shown;
    for (const auto& tmpl : GetTemplates()) {
        if (tmpl->GetDocString(CDocTemplate::fileNewName).empty())
            continue;
        for (CDocument* doc : tmpl->GetDocuments()) {
            if (doc->GetPathName().empty() || doc->GetViews().empty())
                continue;
            const CFrame* frame = doc->GetViews().front()->GetParentFrame();
            const int order = frame ? frame->GetWindowOrder() : -1;
            // Places 2, none and 0 sort as 0, 2, INT_MAX, so a document without a place follows
            // the placed ones; the stable sort keeps such documents in the order collected here.
            shown.emplace_back(order < 0 ? INT_MAX : order, doc->GetPathName());
        }
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> list;
    for (const auto& [order, path] : shown) {
        if (std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
        // The limit applies after sorting, so the leftmost tabs are the ones kept.
        if (list.size() == static_cast<size_t>(kRestoredFilesCount))
            break;
    }
    return list;
}

void CFileDocManager::CloseAllDocuments(bool endSession)
{
    if (m_recordRestoredFiles)
        WriteRestoredFiles(RestoredFiles());
    CDocManager::CloseAllDocuments(endSession);
}

namespace {

std::string RestoredFilesEntry(int n)
{
    return "file" + std::to_string(n);
}

} // namespace

void CFileDocManager::WriteRestoredFiles(const std::vector<std::filesystem::path>& paths)
{
    // Without this, writing three files over an earlier five would leave the old file4 and file5
    // to be read back.
    SettingsStore::Default().DeleteTree(ProfileSectionKey(kRestoredFilesSection));
    for (size_t i = 0; i < paths.size(); ++i)
        WriteProfileString(kRestoredFilesSection, RestoredFilesEntry(int(i) + 1),
                           paths[i].string());
}

std::vector<std::filesystem::path> CFileDocManager::ReadRestoredFiles()
{
    std::vector<std::filesystem::path> paths;
    for (int n = 1; n <= kRestoredFilesCount; ++n) {
        const std::string path = GetProfileString(kRestoredFilesSection, RestoredFilesEntry(n));
        // A missing entry is skipped and does not end the list.
        if (!path.empty())
            paths.emplace_back(path);
    }
    return paths;
}

std::filesystem::path CFileDocManager::GetInitialDirectory(CDocTemplate*)
{
    return {};
}

void CFileDocManager::SetInitialDirectory(CDocTemplate*, const std::filesystem::path&) {}

bool CFileDocManager::DoPromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                                       CDocTemplate* tmpl)
{
    // Any folder in the incoming name is dropped; the hook's folder replaces it, or the bare name
    // is suggested when the hook answers none.
    std::filesystem::path suggestion = name.filename();
    const std::filesystem::path start = GetInitialDirectory(tmpl);
    if (!start.empty())
        suggestion = start / suggestion;
    // On Cancel neither `name` nor the remembered folder changes.
    if (!GetDocViewHost().PromptFileName(suggestion, titleId, open, tmpl))
        return false;
    if (tmpl) {
        const std::string ext = tmpl->GetDocString(CDocTemplate::filterExt);
        // With ".QDT", "refs" becomes "refs.QDT", "refs.qdt" stays, and "refs.txt" becomes
        // "refs.txt.QDT": the extension is added, not exchanged.
        if (!ext.empty() && !EndsWithNoCase(suggestion.filename().string(), ext))
            suggestion += ext;
    }
    SetInitialDirectory(tmpl, suggestion.parent_path());
    name = suggestion;
    return true;
}

} // namespace qx
