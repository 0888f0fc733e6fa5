// SearchLogFile: a temporary log of one search session of an internet search view (the
// status-message log and the record-data log). It owns one temporary file in the system's
// temporary folder that lives exactly as long as the object: the searches append to it, the
// log dialog reads it from the start, and the file is deleted when the object goes away.
//
// The bytes are kept as appended, with no header and no encoding step. Every operation but
// Create does nothing while the file is closed (never created, or its creation failed), so a
// log that could not be made never stops a search. Main thread only.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/file.h"

namespace qx {

// Where a view sends new log text while the log dialog is open: the dialog follows the log it
// shows. Called after the same text went to the log files.
class SearchLogSink {
public:
    virtual ~SearchLogSink() = default;
    virtual void AddStatusText(std::string_view text) = 0;
    virtual void AddRecordText(std::string_view text) = 0;
};

class SearchLogFile {
public:
    SearchLogFile() = default;
    // Closes and deletes the file; errors while doing so are ignored.
    ~SearchLogFile();
    SearchLogFile(const SearchLogFile&) = delete;
    SearchLogFile& operator=(const SearchLogFile&) = delete;

    // Makes a new empty temporary file and opens it exclusively. On failure the file error is
    // reported through the prompt service and the log stays closed; answers whether it opened.
    // A log already open is deleted first.
    bool Create();
    bool IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }

    // Empties the file (at the start of every search).
    void Truncate();
    // Writes the bytes at the end of the file, whatever the position a reader left. Write
    // errors raise CFileException.
    void Append(const void* bytes, std::size_t length);
    void AppendText(std::string_view text) { Append(text.data(), text.size()); }

    // Flushes and answers the file object, for reading from its start; callers must not write
    // through it. The object is closed when the log is.
    CFile& GetFile();

private:
    void Delete();

    CFile m_file;
};

} // namespace qx
