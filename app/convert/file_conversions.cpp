/*
 * Routes a file of an earlier or related kind to its converter and answers the document opened
 * from the result. Convert tries one step per call: an empty optional means that the file is not
 * of that step's kind, a null document that the step ended without opening one. Family and style
 * files share a path: ask, choose a name, write the result without a window, then open it in one.
 * List text instead goes into a list that is opened or created first.
 */
#include "app/convert/file_conversions.h"

#include <system_error>

#include "app/convert/rebuild_database_command.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "editing/lists/list_documents.h"
#include "exchange/convert/database_rebuild.h"
#include "exchange/convert/earlier_file_kinds.h"
#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "foundation/files/save_temp_file.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/doc_template.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_conversion.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kListExtension = ".qjl";
constexpr const char* kOutputStyleExtension = ".qos";

// Ties a kind of file to the extension proposed for its copy and to the template that loads and
// reopens it.
struct FamilyTarget {
    uint16_t kind;
    const char* extension;
    unsigned templateId;
};

// Term and journal lists share an extension, so the kind, not the name, must pick the template.
// Databases have no row because they are rebuilt instead of loaded and saved again.
constexpr FamilyTarget kFamilyTargets[] = {
    {kWorkformFileKind, ".qwf", kWorkformTemplateId},
    {kOutputStyleFileKind, kOutputStyleExtension, kOutputStyleTemplateId},
    {kTermListFileKind, kListExtension, kTermListTemplateId},
    {kJournalListFileKind, kListExtension, kJournalListTemplateId},
};

const FamilyTarget* FindTarget(uint16_t kind)
{
    for (const auto& target : kFamilyTargets)
        if (target.kind == kind)
            return &target;
    return nullptr;
}

// A failed removal is ignored: it only tidies up after a conversion that has already failed.
void RemoveQuietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// A path that cannot be examined counts as absent instead of throwing.
bool FileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// Holds a document the conversion opened without a window: released (and so closed) at the end.
DocumentRef Hold(CDocument* doc)
{
    // Null, or a document of another class, gives an empty reference, so callers test it before
    // use.
    return DocumentRef(dynamic_cast<CFileBasedDocument*>(doc));
}

// A new document's first save would ask for its properties; a converted file is named by
// the file it is saved as.
void NameUntitled(CFileBasedDocument& doc, const fs::path& target)
{
    // A title already present is kept; otherwise the target "notes.qos" gives "notes".
    if (doc.GetTitleString().empty())
        doc.SetTitleString(target.stem().string());
}

} // namespace

bool ConversionUi::AskToConvert(const fs::path& path, unsigned messageId)
{
    return MessageBoxById(messageId, {FileNameArg(path)}, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<fs::path> ConversionUi::ChooseNewFile(const fs::path& proposed, unsigned titleId,
                                                    CDocTemplate* tmpl, bool)
{
    fs::path name = proposed;
    if (!GetDocViewHost().PromptFileName(name, titleId, false, tmpl))
        return std::nullopt;
    return name;
}

CDocTemplate* ConversionUi::ChooseDocumentKind(const std::vector<CDocTemplate*>&)
{
    return nullptr;
}

fs::path ProposedConversionName(const fs::path& source, const std::string& removedExtension,
                                const std::string& newExtension)
{
    std::string name = source.filename().string();
    // The extension is matched in either case and cut only when something stands before it: with
    // ".abc" to remove, "notes.ABC" becomes "notes", while a file called just ".abc" keeps its
    // whole name. The new extension is added after that.
    if (!removedExtension.empty() && name.size() > removedExtension.size() &&
        EndsWithNoCase(name, removedExtension))
        name.resize(name.size() - removedExtension.size());
    return source.parent_path() / (name + newExtension);
}

ProgramFileConversions::ProgramFileConversions(CQuillexApp& app, ConversionUi& ui,
                                               const ConversionEntries& entries)
    : m_context{app, ui}, m_entries(entries)
{
}

std::optional<CDocument*> ProgramFileConversions::Convert(Step step, const fs::path& path)
{
    // Recognition runs inside the try as well, so a file that cannot be read is reported and ends
    // the step with null instead of passing as unrecognised.
    try {
        switch (step) {
        case Step::EarlierFamilyFile: {
            uint16_t kind = 0, version = 0;
            if (!IsEarlierVersionFile(path, kind, version))
                return std::nullopt;
            return ConvertEarlierVersionFile(path, kind);
        }
        case Step::EarlierDataFile:
            // Both entries are tested before the file is, so an absent converter lets the file
            // pass on.
            if (!m_entries.isEarlierDatabaseFile || !m_entries.convertEarlierDatabase ||
                !m_entries.isEarlierDatabaseFile(path))
                return std::nullopt;
            return m_entries.convertEarlierDatabase(m_context, path);
        case Step::PunctuationFile:
            // ReadEarlierStyle later calls this entry without testing it again, so the test here
            // must stay.
            if (!m_entries.readEarlierStyle || !IsEarlierStyleFile(path))
                return std::nullopt;
            return ConvertEarlierStyleFile(path);
        case Step::ListTextFile:
            if (!IsEarlierListFile(path))
                return std::nullopt;
            return ConvertEarlierListFile(path);
        case Step::SiblingOutputStyle:
            if (!m_entries.hasVKOutputStyleFile || !m_entries.convertVKOutputStyle ||
                !m_entries.hasVKOutputStyleFile(path))
                return std::nullopt;
            return m_entries.convertVKOutputStyle(m_context, path);
        }
    } catch (CException& e) {
        ReportConversionException(path, e, framework_msg::kFailedToOpenDoc);
        return static_cast<CDocument*>(nullptr);
    } catch (const std::exception& e) {
        ReportException(e);
        return static_cast<CDocument*>(nullptr);
    }
    // Each case above returns, so only a step value without a case gets here.
    return std::nullopt;
}

CDocument* ProgramFileConversions::ConvertEarlierVersionFile(const fs::path& path, uint16_t kind)
{
    // Databases must leave here, since FindTarget knows no row for them and would end the
    // conversion with null.
    if (kind == kDatabaseFileKind) {
        if (!m_context.ui.AskToConvert(path, IDS_CONVERT_DATABASE))
            return nullptr;
        ProgramRebuildSteps steps(m_context.app);
        return RebuildDatabase(path, IDS_CONVERTING_DATABASE, true, steps, &TheWorkformList());
    }
    // A kind without a row ends with null, and the user is neither asked nor told.
    return FindTarget(kind) ? ConvertEarlierFamilyFile(path, kind) : nullptr;
}

std::optional<fs::path> ProgramFileConversions::ChooseNewName(const fs::path& source,
                                                              const fs::path& proposed,
                                                              unsigned titleId, CDocTemplate* tmpl,
                                                              bool createPrompt)
{
    // Repeats until a name is accepted or the user cancels. Each new round starts from the
    // original proposal, not from the name just refused. With createPrompt set, a file that is
    // already open is accepted, because the entries are added to it and do not replace it.
    for (;;) {
        auto name = m_context.ui.ChooseNewFile(proposed, titleId, tmpl, createPrompt);
        if (!name)
            return std::nullopt;
        // If "old" is typed and the template's extension is ".qos", the name becomes "old.qos".
        // Should that file exist, the replace question is asked here, and any answer but Yes asks
        // for a name again.
        if (!name->has_extension() && tmpl) {
            // The dialog confirmed the name as typed, not the one the conversion writes.
            *name += tmpl->GetDocString(CDocTemplate::filterExt);
            if (!createPrompt && FileExists(*name) &&
                MessageBoxById(IDS_REPLACE_EXISTING_FILE, {FileNameArg(GetFileTitle(*name))},
                               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                continue;
        }
        // Conversion never changes its source, whatever name the user types.
        if (IsSameFile(*name, source))
            MessageBoxById(IDS_CONVERT_TARGET_IS_SOURCE, {FileNameArg(GetFileTitle(source))},
                           MB_OK | MB_ICONEXCLAMATION);
        else if (!createPrompt && m_context.app.FindOpenDocument(*name))
            MessageBoxById(IDS_CONVERT_TARGET_OPEN, {FileNameArg(GetFileTitle(*name))},
                           MB_OK | MB_ICONEXCLAMATION);
        else
            return name;
    }
}

bool ProgramFileConversions::SaveFamilyCopy(const fs::path& source, const fs::path& target,
                                            uint16_t kind, CDocTemplate* tmpl)
{
    CQuillexApp& app = m_context.app;
    if (kind == kTermListFileKind || kind == kJournalListFileKind) {
        // A list is a paged file that saves in place: it is rewritten in a copy of its own,
        // which replaces the chosen file only once it is complete.
        const fs::path temp = MakeSaveTempFile(target);
        // Takes the result of the copy and later of the rename. A list that fails to load or save
        // leaves it clear, so only file system errors are reported below.
        std::error_code ec;
        fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
        bool saved = false;
        if (!ec) {
            // The document is held in this inner block so that it is released before the temporary
            // file is renamed or removed.
            const DocumentRef list = Hold(app.OpenWithTemplate(&temp, kOpenNoWindow, tmpl));
            saved = list.Get() && list.Get()->OnSaveDocument(temp);
        }
        if (saved)
            fs::rename(temp, target, ec);
        // A rename can fail after a good save; the result then turns false again, so the temporary
        // file is removed and the caller opens nothing.
        if (ec) {
            CFileException error(CFileException::OsErrorToException(ec.value()), ec.value(),
                                 target);
            ReportFileException(target, &error, true, framework_msg::kFailedToSaveDoc);
            saved = false;
        }
        if (!saved)
            RemoveQuietly(temp);
        return saved;
    }
    // Read-only, because the source must stay unchanged; the save below goes to the target, which
    // ChooseNewName has checked is another file.
    const DocumentRef doc =
        Hold(app.OpenWithTemplate(&source, kOpenNoWindow | kOpenReadOnly, tmpl));
    if (!doc.Get())
        return false;
    if (auto* workform = dynamic_cast<CWorkformDoc*>(doc.Get()))
        return workform->SaveWorkform(target, false); // the workform keeps its id
    return doc.Get()->OnSaveDocument(target);
}

CDocument* ProgramFileConversions::ConvertEarlierFamilyFile(const fs::path& path, uint16_t kind)
{
    const FamilyTarget* target = FindTarget(kind);
    if (!target || !m_context.ui.AskToConvert(path, IDS_CONVERT_EARLIER_FILE))
        return nullptr;
    CDocTemplate* tmpl = m_context.app.GetTemplate(target->templateId);
    if (!tmpl)
        return nullptr;
    // No extension is cut, as an earlier file may already have the current one: "old.qwf" proposes
    // "old.qwf.qwf", so the source is not proposed as its own target.
    const auto chosen = ChooseNewName(path, ProposedConversionName(path, "", target->extension),
                                      framework_msg::kSaveFileTitle, tmpl);
    if (!chosen || !SaveFamilyCopy(path, *chosen, kind, tmpl))
        return nullptr;
    // The hidden document used for saving is gone by now; this opens the written file with a
    // window.
    return m_context.app.OpenWithTemplate(&*chosen, kOpenRefuseReadOnly, tmpl);
}

CDocument* ProgramFileConversions::ConvertEarlierListFile(const fs::path& path)
{
    if (!m_context.ui.AskToConvert(path, IDS_CONVERT_EARLIER_FILE))
        return nullptr;
    CQuillexApp& app = m_context.app;
    // The last argument is createPrompt: an existing list is a valid target here, so ChooseNewName
    // asks no replace question.
    const auto chosen =
        ChooseNewName(path, ProposedConversionName(path, kEarlierListExtension, kListExtension),
                      IDS_OPEN_CREATE_FILE, app.GetTemplate(kJournalListTemplateId), true);
    if (!chosen)
        return nullptr;
    CDocument* doc = nullptr;
    // The kind is asked only for a new file, whose extension cannot tell a journal list from a
    // term list.
    if (FileExists(*chosen)) {
        doc = app.OpenTermList(*chosen, kOpenRefuseReadOnly);
    } else {
        std::vector<CDocTemplate*> kinds;
        // The order here is the order of the choice. A template the application lacks is left out,
        // and a single one left is taken by the program's dialogs without asking.
        for (unsigned id : {kJournalListTemplateId, kTermListTemplateId})
            if (CDocTemplate* tmpl = app.GetTemplate(id))
                kinds.push_back(tmpl);
        CDocTemplate* kind = m_context.ui.ChooseDocumentKind(kinds);
        if (!kind)
            return nullptr;
        doc = app.OpenWithTemplate(&*chosen, kOpenCreateIfMissing | kOpenRefuseReadOnly, kind);
    }
    // Stops both a failed open, which gives null, and a document that is not a list, before
    // anything is imported.
    auto* list = dynamic_cast<CGenericListDoc*>(doc);
    if (!list)
        return nullptr;
    list->ImportTextFile(path);
    return list;
}

CDocument* ProgramFileConversions::ConvertEarlierStyleFile(const fs::path& path)
{
    if (!m_context.ui.AskToConvert(path, IDS_CONVERT_EARLIER_FILE))
        return nullptr;
    // Opened before a name is asked for, so trouble with the source shows before the user has
    // chosen a target.
    CFile source;
    OpenConversionSource(source, path);
    CDocTemplate* tmpl = m_context.app.GetTemplate(kOutputStyleTemplateId);
    const auto chosen = ChooseNewName(
        path, ProposedConversionName(path, kEarlierStyleExtension, kOutputStyleExtension),
        framework_msg::kSaveFileTitle, tmpl);
    // ReadEarlierStyle runs only once a name is chosen, so Cancel creates no file.
    if (!chosen || !ReadEarlierStyle(*chosen, source))
        return nullptr;
    source.Close();
    return m_context.app.OpenWithTemplate(&*chosen, kOpenRefuseReadOnly, tmpl);
}

// Reads the source into a new output style without a window and saves it as the target. The style
// is released on every return, so the caller then opens the file as a document of its own.
bool ProgramFileConversions::ReadEarlierStyle(const fs::path& target, CFile& source)
{
    CQuillexApp& app = m_context.app;
    // A null path asks the template for a new document instead of loading one.
    const DocumentRef held =
        Hold(app.OpenWithTemplate(nullptr, kOpenNoWindow, app.GetTemplate(kOutputStyleTemplateId)));
    auto* style = dynamic_cast<COutputStyleDoc*>(held.Get());
    if (!style)
        return false;
    NameUntitled(*style, target);
    // A new name holds the empty style at once; an existing file is replaced only by the
    // finished style (the save writes a temporary file and renames it), so giving up the
    // reading leaves it as it was.
    if (!FileExists(target) && !style->OnSaveDocument(target))
        return false;
    // When the user gives up here, a new target keeps the empty style saved above, and the false
    // result stops the caller from opening it.
    if (!m_entries.readEarlierStyle(m_context, source, *style))
        return false;
    // The early save may have left the style marked as unchanged, so the finished one is marked as
    // changed before it is saved.
    style->SetModifiedFlag(true);
    return style->OnSaveDocument(target);
}

} // namespace qx
