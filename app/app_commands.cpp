// The core of the application's file commands: Delete, Convert File and the command line.
#include <system_error>

#include "app/open_paths.h"
#include "app/quillex_app.h"
#include "database/db_file_set.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/document.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_shell.h"

namespace qx {

namespace {

// The file in `path`'s folder named like it with `extension`, whatever the case of its letters;
// empty when there is none.
std::filesystem::path FindCompanion(const std::filesystem::path& path, const std::string& extension)
{
    // For "/a/Refs.dat" and ".key" this is "/a/Refs.key". The exact name is tried first, so it
    // wins over one that differs only in case and spares the walk through the folder. A folder
    // that cannot be opened gives an empty walk, not an exception.
    const std::filesystem::path exact = std::filesystem::path(path).replace_extension(extension);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    const std::string wanted = exact.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
        if (EqualsNoCase(entry.path().filename().string(), wanted))
            return entry.path();
    return {};
}

// Removes the file; false after reporting why it could not be.
bool RemoveReported(const std::filesystem::path& file)
{
    std::error_code ec;
    // A file that is already gone sets no error, so it counts as removed.
    std::filesystem::remove(file, ec);
    if (!ec)
        return true;
    MessageBoxById(IDS_DELETE_FAILED, {FileNameArg(file), TextArg(ec.message())},
                   MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

// Works from the outside in: check the name, ask, close the open document, remove the companion
// files and last the file itself. Each step that fails ends the command, so a companion that
// cannot be removed leaves the main file in place.
void CQuillexApp::DeleteFileWithPrompt(const std::filesystem::path& requested)
{
    std::filesystem::path path;
    if (!NormalizeOpenPath(requested.string(), path)) {
        MessageBoxById(framework_msg::kInvalidFileName, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No is the default button, so pressing Enter by habit deletes nothing.
    if (MessageBoxById(IDS_CONFIRM_DELETE, {FileNameArg(path.filename())},
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (CDocument* doc = FindOpenDocument(path)) {
        // A refused save skips the closing. The second lookup below then decides, and it catches a
        // document that stayed open for whatever reason.
        if (doc->SaveModified())
            doc->OnCloseDocument();
        // Unlinking a file that a window still has open would lose that window's data.
        if (FindOpenDocument(path)) {
            MessageBoxById(IDS_DELETE_STILL_OPEN, {FileNameArg(path.filename())},
                           MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    const std::string extension = path.extension().string();
    if (EqualsNoCase(extension, ".qdt")) {
        const DBFileSet files = DBFileSet::Find(path);
        std::error_code ec;
        for (const auto& companion : {files.journal, files.key})
            if (!companion.empty() && std::filesystem::exists(companion, ec) &&
                !RemoveReported(companion))
                return;
    } else if (EqualsNoCase(extension, ".dat")) {
        if (const auto key = FindCompanion(path, ".key"); !key.empty() && !RemoveReported(key))
            return;
    }
    RemoveReported(path);
}

// Tries the ways to open a file in a fixed order and stops at the first that accepts it. A null
// answer does not by itself mean failure: a converter library can handle the file without giving a
// document here, so callers look at m_lastOutcome as well.
CDocument* CQuillexApp::ConvertFile(const std::filesystem::path& path)
{
    CWaitCursor wait;
    m_lastOutcome = OpenOutcome::Failed;
    if (CDocTemplate* tmpl = nullptr; FindNativeTemplate(path, tmpl))
        return OpenDocumentFile(path.string());
    using Step = FileConversions::Step;
    // An empty optional means that the step does not accept the file and the next one is tried. A
    // null document inside it means that the step accepted the file but failed, which ends the
    // search.
    const auto convert = [&](Step step) -> std::optional<CDocument*> {
        auto converted = m_conversions->Convert(step, path);
        if (converted)
            m_lastOutcome = *converted ? OpenOutcome::Opened : OpenOutcome::Failed;
        return converted;
    };
    for (Step step : {Step::EarlierFamilyFile, Step::EarlierDataFile, Step::PunctuationFile,
                      Step::ListTextFile})
        if (auto converted = convert(step))
            return *converted;
    // The sibling product's styles come before its newest converter library, the last one.
    const std::size_t libraries = m_converterLibraries.size();
    // With three libraries the first pass stops at index 2 and the second starts there. The test
    // for none keeps the unsigned subtraction from wrapping; both passes then start at 0.
    const std::size_t beforeLast = libraries > 0 ? libraries - 1 : 0;
    if (OpenFromConverters(path, 0, beforeLast) != ConvertResult::NotAccepted)
        return nullptr;
    if (auto converted = convert(Step::SiblingOutputStyle))
        return *converted;
    if (OpenFromConverters(path, beforeLast) == ConvertResult::NotAccepted)
        MessageBoxById(IDS_UNKNOWN_FORMAT, {FileNameArg(path.filename())},
                       MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
}

// Stops at the first failure, so the count is also the index of the failing file: 1 when the
// second of three fails, and the size of the list when none does.
std::size_t CQuillexApp::ConvertFiles(const std::vector<std::filesystem::path>& paths)
{
    std::size_t handled = 0;
    for (const auto& path : paths) {
        ConvertFile(path);
        if (m_lastOutcome == OpenOutcome::Failed)
            break;
        ++handled;
    }
    return handled;
}

bool CQuillexApp::OpenCommandLineFiles(const std::vector<std::string>& files)
{
    bool any = false;
    for (const std::string& file : files) {
        std::filesystem::path path;
        if (!NormalizeOpenPath(file, path)) {
            MessageBoxById(framework_msg::kInvalidFileName, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            MessageBoxById(framework_msg::kFailedInvalidPath, {FileNameArg(path)},
                           MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // A file taken by a converter library counts as opened although no document comes back.
        if (OpenDocumentFile(path.string()) || m_lastOutcome == OpenOutcome::ConvertedByLibrary)
            any = true;
    }
    return any;
}

} // namespace qx
