/*
 * Opens a database for interactive use, turning each finding of DBDatabase::Open into a question,
 * a message or an end to the attempt. OpenDatabase calls Open in a loop: a question answered yes
 * adds a consent bit and the next pass opens again with it, until the open is answered or refused.
 * A refusal aborts the database and leaves by exception, so callers must expect both a returned
 * bool and a throw. The message texts are built apart from the loop, so that DatabaseOpenException
 * can give the same wording without showing a box.
 */
#include "database/db_open_command.h"

#include "database/db_file_set.h"
#include "database/storage/journal_format.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/messages/open_failure.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// Any answer other than `yes` counts as a no, so closing or cancelling the box declines.
bool AskWithName(unsigned id, const std::filesystem::path& name, unsigned style, unsigned yes)
{
    return ask(LoadMessageText(id, {FileNameArg(name)}), style) == static_cast<int>(yes);
}

std::string JournalDamageText(const RollbackOutcome& journal)
{
    switch (journal.damage) {
    case JournalDamage::badHeader:
        return LoadMessageText(IDS_JOURNAL_BAD_HEADER);
    case JournalDamage::badEntry:
        return LoadMessageText(IDS_JOURNAL_BAD_ENTRY, {TextArg(std::to_string(journal.entry))});
    case JournalDamage::journalShort:
        return LoadMessageText(IDS_JOURNAL_CUT);
    case JournalDamage::keyFileShort:
        return LoadMessageText(IDS_JOURNAL_KEY_FILE_SHORT);
    case JournalDamage::dataFileShort:
    case JournalDamage::noDamage:
        break;
    }
    return LoadMessageText(IDS_JOURNAL_DATA_FILE_SHORT);
}

// Aborts before throwing, so the database is not left half open while the exception travels. Being
// noreturn, it lets the cases that end with it do without a break.
[[noreturn]] void Refuse(DBDatabase& database)
{
    database.Abort();
    CUserException::Throw();
}

} // namespace

std::string DatabaseOpenMessage(const DatabaseOpenResult& result, const std::filesystem::path& path)
{
    switch (result.status) {
    case DatabaseOpenResult::damaged: {
        // An empty file holds nothing that Rebuild could bring back.
        std::error_code ec;
        // The size is read first, which sets ec; a file whose size can't be read falls through to
        // the damage text.
        if (std::filesystem::file_size(path, ec) == 0 && !ec)
            return OpenFailureMessage(OpenFailure::empty, path);
        return LoadMessageText(IDS_DATABASE_DAMAGED);
    }
    case DatabaseOpenResult::journalDamaged:
        // The last argument is an empty name when the outcome carries no path of a journal copy.
        return LoadMessageText(
                   IDS_JOURNAL_DAMAGED,
                   {FileNameArg(GetFileTitle(JournalPathFor(path))),
                    TextArg(JournalDamageText(result.journal)),
                    FileNameArg(result.journal.copy.empty() ? std::filesystem::path()
                                                            : GetFileTitle(result.journal.copy))}) +
               "\n\n" + LoadMessageText(IDS_DATABASE_DAMAGED);
    case DatabaseOpenResult::journalPending:
        return LoadMessageText(IDS_JOURNAL_PENDING_READ_ONLY, {FileNameArg(GetFileTitle(path))});
    // Empty text means that the status has no message of its own here; callers must be ready for
    // it.
    default:
        return {};
    }
}

// Never returns empty text: a status without its own message is reported as damage.
std::string DatabaseOpenException::GetErrorMessage() const
{
    std::string text = DatabaseOpenMessage(result, m_path);
    return text.empty() ? LoadMessageText(IDS_DATABASE_DAMAGED) : text;
}

bool OpenDatabase(DBDatabase& database, unsigned flags, CFileException* error)
{
    const std::filesystem::path path = database.GetPath();
    const std::filesystem::path keyName = GetFileTitle(KeyFilePathFor(path));
    constexpr unsigned kOkCancel = MB_OKCANCEL | MB_ICONQUESTION;
    // Grows by one bit per yes. With a missing key file, the first Open gets kConsentNone and
    // returns keyFileMissing; after OK the second Open gets kConsentRebuildMissingKeyFile.
    unsigned consent = kConsentNone;
    // Each question is asked once; a finding that comes back after its consent ends the open.
    // A database opened read-only is never written: a key file it would have to rebuild first
    // is refused with the reason, not offered.
    const bool readOnly = !(flags & (CFile::modeWrite | CFile::modeReadWrite));
    const auto askOnce = [&](unsigned bit, unsigned id, const std::filesystem::path& name) {
        if (readOnly) {
            const unsigned refusal = id == IDS_KEY_FILE_DAMAGED ? IDS_KEY_FILE_DAMAGED_READ_ONLY
                                                                : IDS_KEY_FILE_REBUILD_READ_ONLY;
            DoMessageBox(LoadMessageText(refusal, {FileNameArg(keyName)}),
                         MB_OK | MB_ICONEXCLAMATION, refusal);
            Refuse(database);
        }
        // A bit already set means that the consent did not settle the finding. Refusing then,
        // without a second question, keeps the loop from running forever.
        if ((consent & bit) || !AskWithName(id, name, kOkCancel, IDOK))
            Refuse(database);
        consent |= bit;
    };
    for (;;) {
        const DatabaseOpenResult result = database.Open(flags, consent);
        // Tests whether there is an answer, not its value: an answer of false is returned too, and
        // only an empty one goes on to the switch.
        if (const std::optional<bool> answer = OpenedOrFileError(result, error))
            return *answer;
        switch (result.status) {
        case DatabaseOpenResult::opened:
        case DatabaseOpenResult::dataFileError:
            break; // answered above
        case DatabaseOpenResult::needsConversion:
            if (AskWithName(IDS_CONVERT_DATABASE, GetFileTitle(path), MB_YESNO | MB_ICONQUESTION,
                            IDYES)) {
                try {
                    GetDatabaseRebuilder().RebuildDatabase(path, IDS_CONVERTING_DATABASE, true);
                } catch (const std::exception& e) {
                    ReportException(e);
                }
            }
            // Reached after a no, a failed conversion and a successful one alike, so a converted
            // database has to be opened by a new call.
            Refuse(database);
        case DatabaseOpenResult::needsUpdate:
            askOnce(kConsentUpdateDatabase, IDS_UPDATE_DATABASE, GetFileTitle(path));
            break;
        case DatabaseOpenResult::keyFileMissing:
            askOnce(kConsentRebuildMissingKeyFile, IDS_KEY_FILE_MISSING, keyName);
            break;
        case DatabaseOpenResult::keyFileDamaged:
            askOnce(kConsentRebuildDamagedKeyFile, IDS_KEY_FILE_DAMAGED, keyName);
            break;
        case DatabaseOpenResult::keyFileOutdated:
        case DatabaseOpenResult::keyFileSortingOutdated: {
            const unsigned question = result.status == DatabaseOpenResult::keyFileOutdated
                                          ? IDS_UPDATE_KEY_FILE
                                          : IDS_UPDATE_KEY_FILE_SORTING;
            // Both findings share one consent bit, so if one follows the other after a yes, the
            // open is refused without a second question.
            askOnce(kConsentUpdateKeyFile, question, keyName);
            break;
        }
        case DatabaseOpenResult::keyFileError: {
            const std::filesystem::path keyPath = KeyFilePathFor(path);
            // An archive error takes precedence over the file error. Each is copied because the
            // result is const and the report takes a pointer to a modifiable exception.
            if (result.archiveError.m_cause != CArchiveException::none) {
                CArchiveException shown = result.archiveError;
                ReportFileException(keyPath, &shown, false, framework_msg::kFailedToOpenDoc);
            } else {
                CFileException shown = result.fileError;
                ReportFileException(keyPath, &shown, false, framework_msg::kFailedToOpenDoc);
            }
            Refuse(database);
        }
        case DatabaseOpenResult::damaged:
        case DatabaseOpenResult::journalDamaged:
        case DatabaseOpenResult::journalPending:
            DoMessageBox(DatabaseOpenMessage(result, path), MB_OK,
                         result.status == DatabaseOpenResult::journalPending
                             ? IDS_JOURNAL_PENDING_READ_ONLY
                             : IDS_DATABASE_DAMAGED);
            Refuse(database);
        }
        // A question answered yes: open again with its consent.
    }
}

} // namespace qx
