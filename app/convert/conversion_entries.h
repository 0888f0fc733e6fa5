// The converters the conversion dispatch (file_conversions.h) calls besides its own drivers:
// earlier block-format databases, the reading of ".qnc" style files, and the sibling product's
// output styles. Each is optional: a missing one passes its files on to the next step of the
// open routing or of Convert File.
//
// A converter plugs in with one block in conversion_entries.cpp. It asks its questions and
// shows its dialogs through the context's ConversionUi (tests script them), opens documents
// through the context's application, and answers the document finally opened, or null after
// No, Cancel or a reported failure. An exception it lets through is reported by the dispatch
// (a user exception shows nothing) and the conversion ends with none; a converter that
// reports its own uses ReportConversionException (exchange/convert/earlier_file_kinds.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class CDocTemplate;
class CDocument;
class CFile;
class COutputStyleDoc;
class CQuillexApp;

// The questions and dialogs of the conversions. The base asks through the prompt service and
// the document host's file dialog, and has no document-kind choice (Cancel); the program's
// windows override what needs a window of their own.
class ConversionUi {
public:
    virtual ~ConversionUi() = default;
    // String `messageId` with `path` as %1 and Yes and No; true for Yes.
    virtual bool AskToConvert(const std::filesystem::path& path, unsigned messageId);
    // The save dialog titled `titleId`, filtered by `tmpl`, proposing `proposed`; nothing for
    // Cancel. An existing name is confirmed by the dialog (replace) unless `createPrompt`, where
    // a name that does not exist yet is confirmed instead (create).
    virtual std::optional<std::filesystem::path>
    ChooseNewFile(const std::filesystem::path& proposed, unsigned titleId, CDocTemplate* tmpl,
                  bool createPrompt = false);
    // The new-document-type choice among `kinds`; null for Cancel.
    virtual CDocTemplate* ChooseDocumentKind(const std::vector<CDocTemplate*>& kinds);
    // The workform an earlier style file's unknown workform name `missing` stands for (its
    // name); nothing for Cancel, which the base always answers.
    virtual std::optional<std::string> ChooseWorkform(const std::string& missing)
    {
        (void)missing;
        return std::nullopt;
    }
};

struct ConversionContext {
    CQuillexApp& app;
    ConversionUi& ui;
};

// Whether the file at the path is of the converter's kind (no questions, no side effects;
// failures to read may raise the file exception).
using FileRecogniser = bool (*)(const std::filesystem::path& path);
// Converts the file: the document finally opened, or null.
using FileConverter = CDocument* (*)(ConversionContext& context, const std::filesystem::path& path);
// Reads an earlier ".qnc" style file (`source`, open for reading at its start) into `style`, a
// new output style already saved empty under the chosen name. True when the reader still holds
// the style (it is then saved again and opened); false when the user gave it up (a cancelled
// workform choice), which leaves the empty file and opens nothing.
using EarlierStyleReading = bool (*)(ConversionContext& context, CFile& source,
                                     COutputStyleDoc& style);

struct ConversionEntries {
    // Earlier block-format databases (".dat" or no extension) with their settings file.
    FileRecogniser isEarlierDatabaseFile = nullptr;
    FileConverter convertEarlierDatabase = nullptr;
    // The reading of ".qnc" style files; the driver around it is the dispatch's own.
    EarlierStyleReading readEarlierStyle = nullptr;
    // The sibling product's ".os" output styles (Convert File only).
    FileRecogniser hasVKOutputStyleFile = nullptr;
    FileConverter convertVKOutputStyle = nullptr;
};

// The program's entries, filled once (conversion_entries.cpp).
const ConversionEntries& ProgramConversionEntries();

} // namespace qx
