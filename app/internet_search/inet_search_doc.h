// CInetSearchDoc: the document of an internet search window, a database document over a
// temporary result database that collects the records a search retrieves. The database lives
// in a private temporary folder (readable by this user only) made when the window opens and
// deleted with the document. Closing the window offers to copy the results into a database of
// the user's own (unless "Save Results" says to discard them).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "database/db_document.h"
#include "platform/service_slot.h"

namespace qx {

// The hint a search window's document sends to its views before a frame of it closes (the
// object is the frame): the search views stop their search.
inline constexpr uint32_t kHintSearchFrameClosing = 33537;

class CInetSearchDoc : public DBDocument {
public:
    // `title` is the window title of the kind ("PubMed Search").
    explicit CInetSearchDoc(std::string title);
    // Deletes the temporary database and its folder; errors are ignored.
    ~CInetSearchDoc() override;

    // Makes the temporary folder and opens a new empty database in it; false after a
    // reported failure.
    bool OpenTemporaryDatabase();
    const std::filesystem::path& GetTemporaryPath() const { return m_path; }

    // The title is always the kind's.
    void SetTitle(const std::string& title) override;
    bool IsSearchResultDocument() const override { return true; }
    // The close prompt: when results were retrieved since the last save and "Save Results"
    // does not discard them, asks Save, Discard or Cancel; Save copies them into a database
    // the user names (the window stays open when that fails or is cancelled).
    bool SaveModified() override;
    void PreCloseFrame(CFrame* frame) override;
    // Save and Save As: a copy of the results goes to a database file the user names (never
    // the results' own file, nor a database open in a window); the window keeps working on
    // its temporary database and the results count as saved.
    bool DoSave(const std::filesystem::path& path, bool replace = true) override;
    bool DoFileSave() override { return DoSave({}); }

    bool HasRecords();
    void SetResultsChanged() { m_resultsChanged = true; }
    bool IsResultsChanged() const { return m_resultsChanged; }

    // Deletes every retrieved record; the results are unchanged afterwards.
    bool ClearResults();
    // Copies every retrieved record into the database the user names (created when new);
    // the copies become that database's marked records. False when cancelled or failed.
    bool SaveResultsAs();

    // What the window asks: the save question (IDYES save, IDNO discard, IDCANCEL), and the
    // database to save into (false when cancelled). Installed by the window code
    // (app/program_services.h); tools answer Discard and choose no database.
    struct Dialogs {
        std::function<int()> askSaveResults;
        std::function<bool(std::filesystem::path&)> chooseTargetDatabase;
    };

private:
    std::string m_kindTitle;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    bool m_resultsChanged = false;
};
ServiceSlot<CInetSearchDoc::Dialogs>& SearchDialogsSlot();

} // namespace qx
