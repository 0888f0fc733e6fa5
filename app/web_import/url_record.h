// CURLRecord: a new database record made from a web page. It keeps the page's address, the
// kind of its content (HTML, plain text, none) and a temporary file holding the content from
// the fetch until the record's contents are deleted (when it closes). The page is read
// through the browser link (exchange/web/browser_link.h); the web page window shows the file
// (RenderPage) and fills the title field and the address field (FillPageFields).
//
// URLRecordSource, installed for every database, makes its record templates create them.
#pragma once

#include <filesystem>
#include <string>

#include "app/web_import/html_import_parser.h"
#include "database/db_record_template.h"
#include "database/record.h"

namespace qx {

class StyledOutputSink;

inline constexpr int kTitleField = 4;
inline constexpr int kSecondaryTitleField = 9;

class CURLRecord : public DBRecord {
    QX_DECLARE_DYNAMIC(CURLRecord)
public:
    explicit CURLRecord(DBRecordStore* store = nullptr);
    ~CURLRecord() override;

    // A new record of the database filled from the page at `address` (under the wait cursor
    // of the caller): false when the record cannot be made new or the page not fetched (after
    // the message).
    virtual bool LoadFromURL(const std::string& address);
    // Fetches the page into a new temporary file. False after a message: the file cannot be
    // made (the file error), the page is neither HTML nor text (IDS_NOT_HTML_OR_TEXT), or it cannot
    // be read (the page source's own report). False without one when no page source takes the
    // address.
    bool FetchPage(const std::string& address);
    // Empties the address and the kind and deletes the content file, then the record's own.
    void DeleteContents() override;

    const std::string& GetAddress() const { return m_address; }
    int GetContentKind() const { return m_contentKind; }
    const std::filesystem::path& GetContentFile() const { return m_contentFile; }

    // Shows the content file (UTF-8) in `sink` as HTML or as plain text; answers the page's
    // title (UTF-8, empty for text). A file that cannot be read is reported and shows nothing.
    // `replaced` (when given) gets the count of characters no code page holds ("?" instead).
    std::string RenderPage(StyledOutputSink& sink, const PageFont& font,
                           int* replaced = nullptr) const;
    // The title (UTF-8) goes into the title field (TitleFieldFor the record's workform), the
    // address into field 38; the record is marked modified. Answers the count of the title's
    // characters no code page holds.
    int FillPageFields(const std::string& title);
    // Field 4, unless the workform uses field 9 and not field 4: then field 9.
    static int TitleFieldFor(int16_t workform);

private:
    void RemoveContentFile();

    std::string m_address;
    int m_contentKind = -1;
    std::filesystem::path m_contentFile;
};

// The maker of web page records for every database (SetWebPageRecordSource): CURLRecords
// filled from the page at an address.
class URLRecordSource : public WebPageRecordSource {
public:
    DBRecord* CreateWebPageRecord() override { return new CURLRecord; }
    bool InitFromUrl(DBRecord& record, const std::string& address) override;
    bool GetCurrentPageAddress(std::string& address) override;
};

} // namespace qx
