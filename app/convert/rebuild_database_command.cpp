/*
 * Connects the database copy to the program's dialogs, windows and workform list. The rebuilder's
 * override and the menu command each put a ProgramRebuildSteps on the stack and hand it to
 * qx::RebuildDatabase, which gets the program's answers through it. The command reports standard
 * exceptions itself; the rebuilder lets them pass to its caller.
 */
#include "app/convert/rebuild_database_command.h"

#include "app/quillex_app.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "exchange/convert/earlier_workform_import.h"
#include "foundation/file_doc_template.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_conversion.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseExtension = ".qdt";

} // namespace

ServiceSlot<WorkformRemapChooser>& WorkformRemapSlot()
{
    static ServiceSlot<WorkformRemapChooser> slot("chooseWorkformRemap");
    return slot;
}

std::optional<fs::path> ProgramRebuildSteps::ChooseTarget(const fs::path& source,
                                                          const std::string& proposed)
{
    CDocTemplate* tmpl = m_app.GetTemplate(kDatabaseTemplateId);
    for (;;) {
        // Built afresh on each round, so after No the dialog starts from the proposed name again,
        // not from the one typed. The extension is appended as text: "refs.2" becomes
        // "refs.2.qdt".
        fs::path name = source.parent_path() / (proposed + kDatabaseExtension);
        if (!GetDocViewHost().PromptFileName(name, framework_msg::kSaveFileTitle, false, tmpl))
            return std::nullopt;
        // Any extension counts, so "refs.old" is answered unchanged.
        if (name.has_extension())
            return name;
        // The dialog asked about replacing the name as typed, not the one the copy writes.
        name += kDatabaseExtension;
        std::error_code ec;
        if (!fs::exists(name, ec) ||
            MessageBoxById(IDS_REPLACE_EXISTING_FILE, {FileNameArg(GetFileTitle(name))},
                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            return name;
    }
}

bool ProgramRebuildSteps::ImportEarlierWorkforms()
{
    // The qualifier is needed: unqualified, the name would find this member and call itself
    // without end.
    qx::ImportEarlierWorkforms();
    return true;
}

bool ProgramRebuildSteps::ChooseWorkformRemap(WorkformRemapMap& map)
{
    return WorkformRemapSlot().Get()(map);
}

bool ProgramRebuildSteps::ShowDocument(DBDocument& document)
{
    auto* tmpl = dynamic_cast<CFileDocTemplate*>(m_app.GetTemplate(kDatabaseTemplateId));
    // A template of another class gives null from the cast and so the answer false.
    return tmpl && tmpl->ShowDocument(&document);
}

void ProgramDatabaseRebuilder::RebuildDatabase(const fs::path& path, unsigned captionId,
                                               bool conversion)
{
    ProgramRebuildSteps steps(m_app);
    // Qualified because the member of the same name hides the free function.
    qx::RebuildDatabase(path, captionId, conversion, steps, &TheWorkformList());
}

DBDocument* RunRebuildDatabaseCommand(CQuillexApp& app)
{
    CDocTemplate* tmpl = app.GetTemplate(kDatabaseTemplateId);
    // Appending an empty part leaves a trailing separator, so the path names a folder with an
    // empty file name.
    fs::path name = app.GetInitialDirectory(tmpl) / "";
    if (!GetDocViewHost().PromptFileName(name, framework_msg::kOpenFileTitle, true, tmpl))
        return nullptr;
    ProgramRebuildSteps steps(app);
    try {
        return RebuildDatabase(name, IDS_REBUILDING_DATABASE, false, steps, &TheWorkformList());
    } catch (const std::exception& e) {
        ReportException(e);
        return nullptr;
    }
}

} // namespace qx
