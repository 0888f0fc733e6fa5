/*
 * Turns an escaped exception into a message and, for a damaged document, a close without writing.
 * Take sorts the exception and finds the document concerned, Queue stores the report and asks once
 * for a later Flush, and Flush shows the messages and closes the documents. Reports carry a
 * document's path, not a pointer, because the document may be gone by the time its message has
 * been shown. m_damaged holds such paths from Take until Flush has dealt with them.
 */
#include "app/failure_reports.h"

#include <new>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_file_set.h"
#include "foundation/file_based_document.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_manager.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_database.h"

namespace qx {

namespace {

// Compares the spelling only, without touching the disk: "a/./b" equals "a/b", but a link does not
// equal its target. An empty first path matches nothing, so an exception that names no file does
// not find an untitled document.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return !a.empty() && a.lexically_normal() == b.lexically_normal();
}

} // namespace

FailureReports::FailureReports(CDocManager& documents, std::function<void()> schedule)
    : m_documents(documents), m_schedule(std::move(schedule))
{
}

// A database matches by its main, key or journal file, since damage in one of them concerns the
// whole database. Documents of other classes match by their path name.
CFileBasedDocument* FailureReports::DocumentOfFile(const std::filesystem::path& path) const
{
    for (CDocument* doc : m_documents.GetDocuments()) {
        if (auto* db = dynamic_cast<DBDocument*>(doc)) {
            const DBDatabase& database = db->GetDatabase();
            const DBFileSet& files = database.GetFiles();
            if (SamePath(path, database.GetPath()) || SamePath(path, files.key) ||
                SamePath(path, files.journal))
                return db;
        } else if (auto* file = dynamic_cast<CFileBasedDocument*>(doc)) {
            if (SamePath(path, file->GetPathName()))
                return file;
        }
    }
    return nullptr;
}

// Compares the path exactly, as the report took it from GetPathName of the same document.
CFileBasedDocument* FailureReports::DocumentNamed(const std::filesystem::path& pathName) const
{
    for (CDocument* doc : m_documents.GetDocuments())
        if (auto* file = dynamic_cast<CFileBasedDocument*>(doc);
            file && file->GetPathName() == pathName)
            return file;
    return nullptr;
}

// Rethrows the failure to sort it by type. The particular exceptions must be caught before
// CException, or their file name and cause would be lost.
void FailureReports::Take(std::exception_ptr failure, CDocument* context) noexcept
{
    try {
        Report report;
        std::filesystem::path damagedFile;
        bool damage = false;
        try {
            std::rethrow_exception(failure);
        } catch (const CUserException&) {
            return; // reported where it was raised
        } catch (const CArchiveException& e) {
            damage = true;
            damagedFile = e.m_strFileName;
            report.text = e.GetErrorMessage();
        } catch (const CFileException& e) {
            // A file that ends before what its own structures point at is damaged too.
            damage = e.m_cause == CFileException::endOfFile;
            damagedFile = e.m_strFileName;
            report.text = e.GetErrorMessage();
            // A database whose write failed writes nothing more: it closes as a damaged one.
            if (auto* db = dynamic_cast<DBDocument*>(DocumentOfFile(damagedFile));
                db && db->HasWriteFailed()) {
                if (m_damaged.count(db->GetPathName()))
                    return;
                report.text += "\n\n" + LoadMessageText(IDS_DATABASE_WRITE_FAILED);
                report.document = db->GetPathName();
                m_damaged.insert(report.document);
            }
        } catch (const CException& e) {
            report.text = e.GetErrorMessage();
        } catch (const std::bad_alloc&) {
            report.text = CMemoryException().GetErrorMessage();
        } catch (...) {
            report.text = LoadMessageText(framework_msg::kCommandFailure);
            report.helpId = framework_msg::kCommandFailure;
        }
        if (damage) {
            // The file named by the exception decides first; the window's document is only the
            // fallback, as an event in one window can run into damage in another document's file.
            CFileBasedDocument* doc = DocumentOfFile(damagedFile);
            if (!doc)
                doc = dynamic_cast<CFileBasedDocument*>(context);
            if (doc) {
                report.document = doc->GetPathName();
                if (m_damaged.count(report.document))
                    return; // its message waits or shows already
                // The repair advice, then what was found wrong.
                if (dynamic_cast<DBDocument*>(doc)) {
                    report.text = LoadMessageText(IDS_DATABASE_DAMAGED) + "\n\n" + report.text;
                    report.helpId = IDS_DATABASE_DAMAGED;
                }
                m_damaged.insert(report.document);
            }
        }
        Queue(std::move(report));
    } catch (...) {
        // The boundary itself must never throw into the toolkit.
    }
}

void FailureReports::Queue(Report report)
{
    // A report with a document but no text is still queued, because Flush has to close that
    // document.
    if (report.text.empty() && report.document.empty())
        return;
    // Only reports without a document are compared by text. Two documents with the same message
    // must both stay in the queue, or the second would not be closed.
    if (report.document.empty())
        for (const Report& waiting : m_waiting)
            if (waiting.text == report.text)
                return;
    m_waiting.push_back(std::move(report));
    // One call of Flush empties the whole queue, so later reports ask for no other until it has
    // finished.
    if (!m_scheduled) {
        m_scheduled = true;
        m_schedule();
    }
}

void FailureReports::Flush()
{
    // Failures taken while a message shows (its dialog runs events) join this loop.
    m_scheduled = true;
    while (!m_waiting.empty()) {
        // Taken out of the queue before the message shows, because the events its dialog runs can
        // add reports to m_waiting.
        const Report report = std::move(m_waiting.front());
        m_waiting.pop_front();
        try {
            if (!report.text.empty())
                DoMessageBox(ValidUtf8(report.text), MB_OK | MB_ICONEXCLAMATION, report.helpId);
            // Looked up only now: the document may have been closed while the message was open,
            // and then there is nothing left to do.
            if (!report.document.empty())
                if (CFileBasedDocument* doc = DocumentNamed(report.document))
                    doc->CloseWithoutWriting();
        } catch (...) {
            TakeCurrentFailure(); // a close that fails is reported after this one
        }
        // Forgotten only after the close, so further damage reported for this document during its
        // message is dropped. If the file is opened again later, its damage is reported anew.
        m_damaged.erase(report.document);
    }
    m_scheduled = false;
}

} // namespace qx
