/*
 * Fetches a web page into a temporary file owned by one record, then turns that file into styled
 * output and field values. LoadFromURL makes the record new and stores the address; FetchPage then
 * picks a page source, learns the content kind and writes the bytes. RenderPage chooses its reader
 * by that kind and returns a title that FillPageFields can store. Rendering therefore needs a
 * successful fetch first and must come before the contents are deleted.
 */
#include "app/web_import/url_record.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "database/db_record_template.h"
#include "database/fields/workform_list.h"
#include "database/record_address.h"
#include "exchange/web/browser_link.h"
#include "foundation/files/file_services.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/message_text.h"
#include "foundation/messages/messages.h"
#include "foundation/text/stored_text.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CURLRecord, DBRecord)

namespace {

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer. The result of fclose is dropped, so
    // FetchPage flushes before it reports success.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool URLRecordSource::InitFromUrl(DBRecord& record, const std::string& address)
{
    // A record of another class gives null here and so false, without a message.
    auto* web = dynamic_cast<CURLRecord*>(&record);
    return web && web->LoadFromURL(address);
}

bool URLRecordSource::GetCurrentPageAddress(std::string& address)
{
    return GetCurrentBrowserURL(address);
}

CURLRecord::CURLRecord(DBRecordStore* store) : DBRecord(store) {}

CURLRecord::~CURLRecord()
{
    // Covers a record destroyed without DeleteContents; after that call the path is empty and this
    // does nothing.
    RemoveContentFile();
}

bool CURLRecord::LoadFromURL(const std::string& address)
{
    if (!InitNewRecord())
        return false;
    m_address = address;
    return FetchPage(address);
}

bool CURLRecord::FetchPage(const std::string& address)
{
    // The old file must go while its path is still known: the assignment below replaces the path.
    RemoveContentFile();
    try {
        m_contentFile = MakeTempFileName();
    } catch (CException& e) {
        ReportFileException({}, &e, true, framework_msg::kFailedToCreateDoc);
        return false;
    }
    // Mode "r+b" opens only an existing file, so MakeTempFileName must already have created it.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(m_contentFile.c_str(), "r+b"));
    if (!file) {
        CFileException error(CFileException::genericException, errno, m_contentFile);
        ReportFileException(m_contentFile, &error, true, framework_msg::kFailedToCreateDoc);
        return false;
    }
    std::unique_ptr<BrowserPageSource> source = CreatePageSource(address);
    if (!source)
        return false;
    source->GetContentKind(m_contentKind);
    if (m_contentKind == kContentNone) {
        // A page that could not be loaded says why; one that loaded is of another type.
        if (source->Failed())
            source->ReportError();
        else
            MessageBoxById(IDS_NOT_HTML_OR_TEXT, {TextArg(address)}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Flushing here brings a buffered write failure to light while it can still change the result.
    if (!source->WriteContent(file.get()) || std::fflush(file.get()) != 0) {
        source->ReportError();
        return false;
    }
    return true;
}

void CURLRecord::RemoveContentFile()
{
    if (m_contentFile.empty())
        return;
    std::error_code ignored; // a file that cannot be deleted is left behind
    std::filesystem::remove(m_contentFile, ignored);
    m_contentFile.clear();
}

void CURLRecord::DeleteContents()
{
    m_address.clear();
    m_contentKind = kContentNone;
    RemoveContentFile();
    DBRecord::DeleteContents();
}

std::string CURLRecord::RenderPage(StyledOutputSink& sink, const PageFont& font,
                                   int* replaced) const
{
    std::ifstream in(m_contentFile, std::ios::binary);
    if (!in) {
        CFileException error(CFileException::fileNotFound, errno, m_contentFile);
        ReportFileException(m_contentFile, &error, false, framework_msg::kFailedToOpenDoc);
        return {};
    }
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only kContentHtml is parsed as HTML; any other kind is read as plain text.
    if (m_contentKind == kContentHtml)
        return RenderHtmlPage(page, sink, font, replaced);
    ReadPlainTextPage(page, sink, font, replaced);
    return {};
}

int CURLRecord::TitleFieldFor(int16_t workform)
{
    const WorkformList& list = TheWorkformList();
    const bool uses4 = list.IsFieldUsed(workform, kTitleField);
    const bool uses9 = list.IsFieldUsed(workform, kSecondaryTitleField);
    // With both fields in use, or neither, the answer is field 4.
    return uses4 || !uses9 ? kTitleField : kSecondaryTitleField;
}

int CURLRecord::FillPageFields(const std::string& title)
{
    int replaced = 0;
    // An empty title, as RenderPage returns for plain text, is stored too and not skipped.
    SetField(TitleFieldFor(GetWorkform()), Utf8ToStyled(title, &replaced));
    SetField(kUrlFieldCode, CStyledString(m_address));
    SetModifiedFlag(true);
    return replaced;
}

} // namespace qx
