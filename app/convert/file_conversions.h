// The program's conversions of earlier-version files: the dispatch that the open routing and
// Convert File run step by step (FileConversions of quillex_app.h), and the drivers of the
// files that share the current family layouts.
//
// Earlier family files: a database below version 0x400 converts through the rebuild in
// conversion mode (IDS_CONVERT_DATABASE, caption IDS_CONVERTING_DATABASE); ".frm" workforms, output
// styles below 0x400 and ".lst" term and journal lists by opening and saving them under a new name.
// ".lst" list text files (Convert File only) are read into a new or existing list; ".qnc" style
// files into a new output style by the reader of conversion_entries.h. Earlier block databases and
// the sibling product's styles are converted through their entries there.
//
// Every conversion asks first (IDS_CONVERT_EARLIER_FILE, or IDS_CONVERT_DATABASE for a database,
// with the file's full path), proposes a name beside the source and never writes the source: the
// source is read through a read-only open (a list, a paged file, is copied to the new name and
// rewritten there in the current layout), and a new name that is the source itself
// (IDS_CONVERT_TARGET_IS_SOURCE) or a file open in the program (IDS_CONVERT_TARGET_OPEN) is refused
// and asked again. A ".qnc" conversion onto an existing output style writes a temporary file and
// replaces the chosen one only when the reading finished.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/convert/conversion_entries.h"
#include "app/quillex_app.h"

namespace qx {

// The name a conversion proposes, in the source's folder: the source's file name with
// `removedExtension` taken off its end (any case; none when empty) and `newExtension` added.
// X.OUT with ".qos" proposes X.OUT.qos; a.lst without ".lst" and with ".qjl" a.qjl.
std::filesystem::path ProposedConversionName(const std::filesystem::path& source,
                                             const std::string& removedExtension,
                                             const std::string& newExtension);

class ProgramFileConversions : public FileConversions {
public:
    ProgramFileConversions(CQuillexApp& app, ConversionUi& ui,
                           const ConversionEntries& entries = ProgramConversionEntries());

    // One step of the routing: nothing when the file is not of the step's kind, else the
    // converted document (null after No, Cancel or a reported failure). Exceptions of a
    // converter are reported here.
    std::optional<CDocument*> Convert(Step step, const std::filesystem::path& path) override;

    // By kind: a database through RebuildDatabase (conversion mode), the other four kinds
    // through ConvertEarlierFamilyFile; null for any other kind.
    CDocument* ConvertEarlierVersionFile(const std::filesystem::path& path, uint16_t kind);
    // A workform (".qwf"), output style (".qos"), term or journal list (".qjl") saved under a
    // name the user chooses and opened there in a window.
    CDocument* ConvertEarlierFamilyFile(const std::filesystem::path& path, uint16_t kind);
    // A ".lst" text file read into the list the user names: an existing list takes the
    // entries; a new one is created after the list kind is chosen. The list, in its window.
    CDocument* ConvertEarlierListFile(const std::filesystem::path& path);
    // A ".qnc" file read into a new output style (the reader of the entries).
    CDocument* ConvertEarlierStyleFile(const std::filesystem::path& path);

private:
    // The save dialog until it names a file that is neither the source nor open here.
    std::optional<std::filesystem::path> ChooseNewName(const std::filesystem::path& source,
                                                       const std::filesystem::path& proposed,
                                                       unsigned titleId, CDocTemplate* tmpl,
                                                       bool createPrompt = false);
    bool SaveFamilyCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                        uint16_t kind, CDocTemplate* tmpl);
    // The new style read from `source` and saved at `target`; false when none was made.
    bool ReadEarlierStyle(const std::filesystem::path& target, CFile& source);

    ConversionContext m_context;
    const ConversionEntries& m_entries;
};

} // namespace qx
