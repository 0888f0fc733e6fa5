// CQuillexApp: the application object without its windows. It holds the document manager with
// the program's templates, the recent-file lists, and the operations through which every part
// of the program opens files: find an open document, pick the kind by the file's header, hand
// earlier-version and foreign files to their conversions. It also carries the commands' core
// (delete, convert) and the start-up settings pass. The wx application (quillex_app_ui.h) owns
// one and shows its windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/converter_library.h"
#include "app/doc_template_ids.h"
#include "app/recent_file_list.h"
#include "platform/docview/cmd_target.h"

namespace qx {

class CDocTemplate;
class CDocument;
class CFileDocManager;

// Conversions of earlier-version and foreign files. Each Convert step answers nothing when the
// file is not of its kind, else the document made (null after a reported failure). The base
// has no earlier-version conversion and calls the converter libraries themselves.
class FileConversions {
public:
    enum class Step {
        EarlierFamilyFile, // database or style below version 1024, ".frm", ".lst" with the header
        EarlierDataFile,   // ".dat" or no extension
        PunctuationFile,   // ".qnc"
        ListTextFile,      // ".lst" text (Convert File only)
        SiblingOutputStyle // the sibling product's ".os" style (Convert File only)
    };
    virtual ~FileConversions() = default;
    virtual std::optional<CDocument*> Convert(Step, const std::filesystem::path&)
    {
        return std::nullopt;
    }
    // Runs the library with the workform list and a ConverterImportSink, which holds the
    // database it stores into until the library returns.
    virtual ConvertResult ConvertWithLibrary(const std::filesystem::path& library,
                                             const std::filesystem::path& file);
};

class CQuillexApp : public CCmdTarget {
public:
    // The two own recent lists and the framework's list of recent files.
    static constexpr std::size_t kRecentListSize = 30;
    static constexpr std::size_t kRecentFileCount = 4;

    CQuillexApp();
    ~CQuillexApp() override;
    CQuillexApp(const CQuillexApp&) = delete;
    CQuillexApp& operator=(const CQuillexApp&) = delete;

    // The application object while one exists (the last one made), else null.
    static CQuillexApp* Get();

    CFileDocManager& GetDocManager() { return *m_docManager; }
    // The registered template with that resource id, or null.
    CDocTemplate* GetTemplate(unsigned resourceId) const;

    // Not owned; null restores the base conversions.
    void SetConversions(FileConversions* conversions);
    // The converter libraries, tried in this order (DefaultConverterLibraries at first).
    void SetConverterLibraries(std::vector<std::filesystem::path> libraries);

    // --- Opening files ---
    CDocument* FindOpenDocument(const std::filesystem::path& path) const;
    CDocument* FindOpenDocumentInTemplate(CDocTemplate* tmpl,
                                          const std::filesystem::path& path) const;
    // Null `path`: a new untitled document with the flags (open flags of
    // file_based_document.h). Otherwise the normalised path opened with the flags.
    CDocument* OpenWithTemplate(const std::filesystem::path* path, unsigned flags,
                                CDocTemplate* tmpl);
    // An internet or PubMed search document of that file when one is open, else the database.
    CDocument* OpenDatabase(const std::filesystem::path& path, unsigned flags);
    CDocument* OpenOutputStyle(const std::filesystem::path& path, unsigned flags);
    CDocument* OpenWorkform(const std::filesystem::path& path, unsigned flags);
    CDocument* OpenJournalList(const std::filesystem::path& path, unsigned flags);
    // A list file of either kind (journal list asked first); kFailedInvalidFormat when
    // neither takes it.
    CDocument* OpenTermList(const std::filesystem::path& path, unsigned flags);
    // Import Text File: the text file opens in an import window with `database` chosen as the
    // target (the "Import File" settings "File" and "Database"; an empty `database` leaves the
    // one chosen last). Null after a reported failure.
    CDocument* OpenImportFile(const std::filesystem::path& textFile,
                              const std::filesystem::path& database);
    // The template (other than the import file's) whose header the file carries.
    bool FindNativeTemplate(const std::filesystem::path& path, CDocTemplate*& tmpl) const;

    // How the last OpenDocumentFile or ConvertFile ended.
    enum class OpenOutcome { Opened, ConvertedByLibrary, Failed };
    // Opens or activates the file named by `text` (quotes allowed): already open, native by
    // header, earlier-version conversions, ".txt" to the import window, then the converter
    // libraries, then the generic open. Null when nothing opened (see LastOutcome).
    CDocument* OpenDocumentFile(const std::string& text);
    OpenOutcome LastOutcome() const { return m_lastOutcome; }

    // Opens each file of a command line in turn; a file that is missing or cannot be read gets
    // its message and the rest still open. True when any opened.
    bool OpenCommandLineFiles(const std::vector<std::string>& files);

    // The Open dialog's filters, "name|patterns|name|patterns...": "Any Quillex File" first,
    // then each template with a filter name and extension, then "All Files (*.*)".
    std::string GetOpenFilter() const;
    // The templates File New offers (those with a file-new name), in order; the chooser is
    // skipped when there is one, and File New does nothing when there is none.
    std::vector<CDocTemplate*> GetNewFileTemplates() const;

    // --- Commands ---
    // Asks IDS_CONFIRM_DELETE; closes the file's document (skipping the file, with a message, when
    // it stays open); removes a database's key file and journal or an earlier data file's ".key",
    // then the file. Failures are reported and end this file only.
    void DeleteFileWithPrompt(const std::filesystem::path& path);
    // Convert File for one path: opened when native, else the earlier-version conversions, the
    // converter libraries but the last, the sibling product's styles, the last library;
    // IDS_UNKNOWN_FORMAT when nothing can convert it.
    CDocument* ConvertFile(const std::filesystem::path& path);
    // Convert File for a selection: goes on after files opened or converted by a library and
    // stops at the first real failure. Answers how many files were handled.
    std::size_t ConvertFiles(const std::vector<std::filesystem::path>& paths);

    // --- Start-up and shut-down ---
    // Folder lists, workform files, letter folding, "Application Pathname", then the two own
    // recent lists pruned of missing files (an emptied list seeded from its kind's folders).
    void LoadStartupSettings();
    // Writes the two own recent lists (and the framework's).
    void SaveRecentLists();
    // With "Reload Last File" on: opens each file of "Restored Files"; true when any opened.
    bool ReopenRestoredFiles();

    // The framework's recent files (4) and the two own lists.
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    CRecentFileList& GetRecentDatabases() { return m_recentDatabases; }
    CRecentFileList& GetRecentJournalLists() { return m_recentJournalLists; }
    void AddToRecentFileList(const std::filesystem::path& path);

    // The folder the file dialogs of `tmpl` (null: none) start in: the one chosen last (its
    // setting) while it exists, else the user's folder of the kind (StartFolderOfKind; the
    // Downloads folder for import files), which is not stored.
    std::filesystem::path GetInitialDirectory(CDocTemplate* tmpl);
    // Stores the folder for the template's kind and always as "Initial Application Path".
    void SetInitialDirectory(CDocTemplate* tmpl, const std::filesystem::path& folder);

    // Set at start-up when the network library started; enables the remote searches.
    bool m_bSocketsReady = false;

private:
    // Tries the converter libraries [first, last) in turn until one takes the file (all of
    // them by default); sets m_lastOutcome.
    ConvertResult OpenFromConverters(const std::filesystem::path& path, std::size_t first = 0,
                                     std::size_t last = SIZE_MAX);
    CDocument* GenericOpen(const std::filesystem::path& path);

    std::unique_ptr<CFileDocManager> m_docManager;
    FileConversions m_baseConversions;
    FileConversions* m_conversions = &m_baseConversions;
    std::vector<std::filesystem::path> m_converterLibraries;
    OpenOutcome m_lastOutcome = OpenOutcome::Failed;
    CRecentFileList m_recentFiles;
    CRecentFileList m_recentDatabases;
    CRecentFileList m_recentJournalLists;
};

} // namespace qx
