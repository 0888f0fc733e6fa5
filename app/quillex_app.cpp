/*
 * Decides how a path handed to the program becomes an open document. OpenDocumentFile cleans up
 * the text, turns away folders and devices, then tries its routes in a fixed order: a document
 * already open, a template whose header fits, the earlier-version conversions, text import, the
 * converter libraries, and last the document manager's own choice. It leaves the result in
 * m_lastOutcome, which callers need because a null document can also mean that a library converted
 * the file. The narrower methods, such as OpenWorkform, go to fixed templates through
 * OpenWithTemplate and leave m_lastOutcome alone.
 */
#include "app/quillex_app.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/open_paths.h"
#include "database/fields/workform_list.h"
#include "exchange/convert/earlier_file_kinds.h"
#include "exchange/import/application_services.h"
#include "exchange/import/converter_import_sink.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/tagged/tagged_format_recognition.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/document.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_shell.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

// Not owned. The constructor sets it and the destructor clears it, so it does not outlive the
// object it points to.
CQuillexApp* g_app = nullptr;

// The program's document manager: its file dialogs start in the folders the application keeps.
class CAppDocManager : public CFileDocManager {
public:
    // The application is still being built here (m_docManager is its first member), so the
    // reference may be stored but not used yet.
    explicit CAppDocManager(CQuillexApp& app) : m_app(app) {}

protected:
    std::filesystem::path GetInitialDirectory(CDocTemplate* tmpl) override
    {
        return m_app.GetInitialDirectory(tmpl);
    }
    void SetInitialDirectory(CDocTemplate* tmpl, const std::filesystem::path& folder) override
    {
        m_app.SetInitialDirectory(tmpl, folder);
    }

private:
    CQuillexApp& m_app;
};

void ReportInvalidPath(const std::string& text)
{
    MessageBoxById(framework_msg::kInvalidFileName, {TextArg(text)}, MB_OK | MB_ICONEXCLAMATION);
}

// Only regular files open: reading a pipe waits for a writer that may never come, and a
// device never ends. False (after a message) for anything else that exists at the path.
bool IsOpenableFile(const std::filesystem::path& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link is judged by what it points to. Any failure of stat
    // lets the path through, not just a missing file.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return true; // a missing file is reported by the open
    MessageBoxById(S_ISDIR(st.st_mode) ? IDS_OPEN_FOLDER : IDS_OPEN_NOT_A_FILE, {FileNameArg(path)},
                   MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

CQuillexApp::CQuillexApp()
    : m_docManager(std::make_unique<CAppDocManager>(*this)),
      m_converterLibraries(DefaultConverterLibraries()),
      m_recentFiles("Recent File List", "File%d", kRecentFileCount),
      m_recentDatabases("Recent Databases", "file%d", kRecentListSize),
      m_recentJournalLists("Recent Journal Lists", "file%d", kRecentListSize)
{
    g_app = this;
}

CQuillexApp::~CQuillexApp()
{
    // An application object made later has taken the pointer over, and destroying the older one
    // must not clear it.
    if (g_app == this)
        g_app = nullptr;
}

CQuillexApp* CQuillexApp::Get()
{
    return g_app;
}

// Callers pass the result on without a check: OpenWithTemplate and FindOpenDocumentInTemplate
// accept null, so a kind that is not registered simply gives no document.
CDocTemplate* CQuillexApp::GetTemplate(unsigned resourceId) const
{
    for (const auto& tmpl : m_docManager->GetTemplates())
        if (tmpl->GetResourceId() == resourceId)
            return tmpl.get();
    return nullptr;
}

void CQuillexApp::SetConversions(FileConversions* conversions)
{
    // m_conversions is never null, so the open routes call through it directly. A caller must pass
    // null here before its own object dies, as the shell's destructor does.
    m_conversions = conversions ? conversions : &m_baseConversions;
}

void CQuillexApp::SetConverterLibraries(std::vector<std::filesystem::path> libraries)
{
    m_converterLibraries = std::move(libraries);
}

std::string CQuillexApp::GetOpenFilter() const
{
    std::string filter = "Any Quillex File|*.qdt;*.qos;*.qwf;*.qjl;*.dat;*.out;*.qnc;*.lst;*.frm;" +
                         ImportTextFilePatterns();
    // Each template adds a name and pattern pair: the extension ".qjl" under the name N becomes
    // "|N|*.qjl", so the extension has to bring its dot. A template lacking either string is left
    // out, since half a pair would shift the filters after it.
    for (const auto& tmpl : m_docManager->GetTemplates()) {
        const std::string name = tmpl->GetDocString(CDocTemplate::filterName);
        const std::string ext = tmpl->GetDocString(CDocTemplate::filterExt);
        if (!name.empty() && !ext.empty())
            filter += "|" + name + "|*" + ext;
    }
    // A bare "*" also matches names without a dot, which "*.*" would hide.
    return filter + "|Reference Files (" + ImportTextFilePatterns() + ")|" +
           ImportTextFilePatterns() + "|All Files (*.*)|*";
}

std::vector<CDocTemplate*> CQuillexApp::GetNewFileTemplates() const
{
    std::vector<CDocTemplate*> list;
    for (const auto& tmpl : m_docManager->GetTemplates())
        if (!tmpl->GetDocString(CDocTemplate::fileNewName).empty())
            list.push_back(tmpl.get());
    return list;
}

CDocument* CQuillexApp::FindOpenDocumentInTemplate(CDocTemplate* tmpl,
                                                   const std::filesystem::path& path) const
{
    if (!tmpl)
        return nullptr;
    // Untitled documents have an empty path and are passed over before the file comparison.
    for (CDocument* doc : tmpl->GetDocuments())
        if (!doc->GetPathName().empty() && IsSameFile(doc->GetPathName(), path))
            return doc;
    return nullptr;
}

// The path is normalised first, so a relative or quoted spelling is compared in its full form. A
// path that cannot be normalised counts as not open, without a message.
CDocument* CQuillexApp::FindOpenDocument(const std::filesystem::path& path) const
{
    std::filesystem::path full;
    if (!NormalizeOpenPath(path.string(), full))
        return nullptr;
    for (const auto& tmpl : m_docManager->GetTemplates())
        if (CDocument* doc = FindOpenDocumentInTemplate(tmpl.get(), full))
            return doc;
    return nullptr;
}

CDocument* CQuillexApp::OpenWithTemplate(const std::filesystem::path* path, unsigned flags,
                                         CDocTemplate* tmpl)
{
    // A missing template gives null silently, while a path that cannot be normalised is reported
    // to the user below.
    if (!tmpl)
        return nullptr;
    std::filesystem::path full;
    if (path && !NormalizeOpenPath(path->string(), full)) {
        ReportInvalidPath(path->string());
        return nullptr;
    }
    const std::filesystem::path* target = path ? &full : nullptr;
    if (auto* fileTemplate = dynamic_cast<CFileDocTemplate*>(tmpl))
        return fileTemplate->OpenDocumentFileEx(target, flags);
    // Other templates take only a choice of visible or not, so kOpenNoWindow is the one flag that
    // reaches them, inverted. kOpenReadOnly, for example, has no effect on this branch.
    return tmpl->OpenDocumentFile(target, !(flags & kOpenNoWindow));
}

// A search document found open on the file is returned as it stands, so `flags` counts only when
// the database template does the opening.
CDocument* CQuillexApp::OpenDatabase(const std::filesystem::path& path, unsigned flags)
{
    for (unsigned search : {kInternetSearchTemplateId, kPubMedSearchTemplateId})
        if (CDocument* doc = FindOpenDocumentInTemplate(GetTemplate(search), path))
            return doc;
    return OpenWithTemplate(&path, flags, GetTemplate(kDatabaseTemplateId));
}

CDocument* CQuillexApp::OpenImportFile(const std::filesystem::path& textFile,
                                       const std::filesystem::path& database)
{
    // Written before the open: the settings are the way the chosen database reaches the import
    // window, as OpenWithTemplate gets only the text file.
    WriteProfileString(kImportFileSection, "File", textFile.string());
    if (!database.empty())
        WriteProfileString(kImportFileSection, "Database", database.string());
    return OpenWithTemplate(&textFile, 0, GetTemplate(kImportFileTemplateId));
}

CDocument* CQuillexApp::OpenOutputStyle(const std::filesystem::path& path, unsigned flags)
{
    return OpenWithTemplate(&path, flags, GetTemplate(kOutputStyleTemplateId));
}

CDocument* CQuillexApp::OpenWorkform(const std::filesystem::path& path, unsigned flags)
{
    return OpenWithTemplate(&path, flags, GetTemplate(kWorkformTemplateId));
}

CDocument* CQuillexApp::OpenJournalList(const std::filesystem::path& path, unsigned flags)
{
    return OpenWithTemplate(&path, flags, GetTemplate(kJournalListTemplateId));
}

CDocument* CQuillexApp::OpenTermList(const std::filesystem::path& path, unsigned flags)
{
    for (unsigned id : {kJournalListTemplateId, kTermListTemplateId}) {
        CDocTemplate* tmpl = GetTemplate(id);
        if (!tmpl)
            continue;
        CDocument* open = nullptr;
        // MatchDocType fills `open` when the template already shows the file. That document is
        // returned as it is, without applying `flags`. Any answer short of yesAttemptNative sends
        // the search on to the next template, and after both to the message.
        const auto confidence = tmpl->MatchDocType(path, open);
        if (confidence == CDocTemplate::yesAlreadyOpen && open)
            return open;
        if (confidence == CDocTemplate::yesAttemptNative)
            return OpenWithTemplate(&path, flags, tmpl);
    }
    MessageBoxById(framework_msg::kFailedInvalidFormat, {FileNameArg(path)},
                   MB_OK | MB_ICONEXCLAMATION, framework_msg::kFailedInvalidFormat);
    return nullptr;
}

// `tmpl` is written only when the answer is true. The first template that accepts the header wins,
// so the order of registration decides between two that would both take it.
bool CQuillexApp::FindNativeTemplate(const std::filesystem::path& path, CDocTemplate*& tmpl) const
{
    std::filesystem::path full;
    if (!NormalizeOpenPath(path.string(), full))
        return false;
    // An earlier workform, list or style carries a header the templates accept, but it is
    // converted under a new name rather than opened (databases convert as they open).
    uint16_t kind = 0, version = 0;
    try {
        // For an earlier workform this answers false, so OpenDocumentFile goes on to its Convert
        // steps. An earlier database stays in the search below and is opened by its template.
        if (IsEarlierVersionFile(full, kind, version) && kind != kDatabaseFileKind)
            return false;
    } catch (const CException&) {
        // Unreadable here: the open reports why.
    }
    for (const auto& candidate : m_docManager->GetTemplates()) {
        // Import text is recognised separately by IsImportTextFile, which OpenDocumentFile asks
        // only after the conversions had their turn.
        if (candidate->GetResourceId() == kImportFileTemplateId)
            continue;
        CDocument* open = nullptr;
        if (candidate->MatchDocType(full, open) > CDocTemplate::yesAttemptForeign) {
            tmpl = candidate.get();
            return true;
        }
    }
    return false;
}

ConvertResult FileConversions::ConvertWithLibrary(const std::filesystem::path& library,
                                                  const std::filesystem::path& file)
{
    DefaultApplicationServices services;
    // The sink keeps using the services, so they are declared first and destroyed last.
    ConverterImportSink sink(services);
    const WorkformListBase* workforms = &TheWorkformList();
    // The qualifier is needed: inside this method the plain name finds the member, not the free
    // function with four parameters.
    return qx::ConvertWithLibrary(library, file, workforms, &sink);
}

CDocument* CQuillexApp::GenericOpen(const std::filesystem::path& path)
{
    CDocument* doc = m_docManager->OpenDocumentFile(path);
    m_lastOutcome = doc ? OpenOutcome::Opened : OpenOutcome::Failed;
    return doc;
}

ConvertResult CQuillexApp::OpenFromConverters(const std::filesystem::path& path, std::size_t first,
                                              std::size_t last)
{
    m_lastOutcome = OpenOutcome::Failed;
    // The default SIZE_MAX is cut down to the list's length. With three libraries the defaults try
    // 0, 1 and 2, while the range 0 to 2 leaves out the last. An empty range answers NotAccepted.
    last = std::min(last, m_converterLibraries.size());
    for (std::size_t i = first; i < last; ++i) {
        const auto& library = m_converterLibraries[i];
        const ConvertResult result = m_conversions->ConvertWithLibrary(library, path);
        if (result == ConvertResult::Converted)
            m_lastOutcome = OpenOutcome::ConvertedByLibrary;
        else if (result == ConvertResult::Failed)
            // A converter that took the file and failed must not pass for a success.
            MessageBoxById(IDS_CONVERT_FAILED, {FileNameArg(path)}, MB_OK | MB_ICONEXCLAMATION);
        // Both Converted and Failed end the search: once a library has accepted the file, the
        // later ones are not tried.
        if (result != ConvertResult::NotAccepted)
            return result;
    }
    return ConvertResult::NotAccepted;
}

CDocument* CQuillexApp::OpenDocumentFile(const std::string& text)
{
    // Set first, so that every early return below counts as a failure.
    m_lastOutcome = OpenOutcome::Failed;
    std::filesystem::path path;
    if (!NormalizeOpenPath(text, path)) {
        ReportInvalidPath(text);
        return nullptr;
    }
    if (!IsOpenableFile(path))
        return nullptr;
    CWaitCursor wait;
    // Asked before any header is read, so that a file already open is neither converted nor
    // imported a second time.
    if (FindOpenDocument(path))
        return GenericOpen(path); // the manager brings the open document forward
    if (CDocTemplate* tmpl = nullptr; FindNativeTemplate(path, tmpl)) {
        CDocument* doc = OpenWithTemplate(&path, 0, tmpl);
        m_lastOutcome = doc ? OpenOutcome::Opened : OpenOutcome::Failed;
        return doc;
    }
    using Step = FileConversions::Step;
    for (Step step : {Step::EarlierFamilyFile, Step::EarlierDataFile, Step::PunctuationFile}) {
        // The optional has three meanings: empty passes the file to the next step, a document ends
        // the search with success, and a null document ends it as a failure already reported.
        if (auto converted = m_conversions->Convert(step, path)) {
            m_lastOutcome = *converted ? OpenOutcome::Opened : OpenOutcome::Failed;
            return *converted;
        }
    }
    // Text and the reference files of the tagged formats, by their names or what they hold.
    if (IsImportTextFile(path, TaggedConfigurationFiles()))
        return GenericOpen(path);
    // A file a library took gives no document: the library's import sink opens its result.
    if (OpenFromConverters(path) != ConvertResult::NotAccepted)
        return nullptr;
    // Nobody else wanted the file. OpenFromConverters has left the outcome at Failed, and
    // GenericOpen sets it anew from what the manager returns.
    return GenericOpen(path);
}

} // namespace qx
