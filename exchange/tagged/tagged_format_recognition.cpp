/*
 * Finds the configuration that fits a tagged file, either by a name the caller gives or by the
 * text itself. Recognition loads each candidate, counts the lines at the start of the text that
 * carry one of its recognise tags, and keeps the highest count. A configuration that fails to load
 * is passed over, so one bad file does not stop the others from being tried.
 */
#include "exchange/tagged/tagged_format_recognition.h"

#include <algorithm>

#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_text_source.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// Enough for a file's header lines and a few records.
constexpr int kLinesLooked = 400;

// UpperTag changes ASCII letters alone, so accented letters in a name must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return UpperTag(a) == UpperTag(b);
}

bool TryLoad(const std::filesystem::path& path, TaggedConfig& config)
{
    try {
        config = LoadTaggedConfig(path);
        return true;
    } catch (const TaggedConfigError&) {
        return false;
    }
}

} // namespace

std::vector<std::filesystem::path> TaggedConfigurationFiles()
{
    std::vector<std::filesystem::path> files;
    GetFileKindFolders(FileKind::Config).FindFiles(files);
    return files;
}

std::filesystem::path FindTaggedConfiguration(std::string_view name,
                                              const std::vector<std::filesystem::path>& files)
{
    // File names are tried across the whole list before a configuration is opened, so a matching
    // file name wins over a name written inside an earlier file.
    for (const std::filesystem::path& file : files) {
        const std::string fileName = FileNameToUtf8(file.filename());
        if (SameName(fileName, name) || SameName(FileNameToUtf8(file.stem()), name))
            return file;
    }
    for (const std::filesystem::path& file : files) {
        TaggedConfig config;
        if (TryLoad(file, config) && !config.name.empty() && SameName(config.name, name))
            return file;
    }
    return {};
}

int RecognitionScore(const TaggedConfig& config, std::string_view text)
{
    if (config.recogniseTags.empty())
        return 0;
    int score = 0;
    int lines = 0;
    ForEachTextLine(text, [&](std::string_view line) {
        std::string_view tag;
        std::string_view value;
        if (TaggedRecordReader::SplitTagLine(line, config, tag, value) &&
            std::find(config.recogniseTags.begin(), config.recogniseTags.end(), tag) !=
                config.recogniseTags.end())
            ++score;
        return ++lines < kLinesLooked;
    });
    return score;
}

std::filesystem::path RecogniseTaggedFormat(std::string_view text,
                                            const std::vector<std::filesystem::path>& files)
{
    std::filesystem::path best;
    int bestScore = 0;
    for (const std::filesystem::path& file : files) {
        TaggedConfig config;
        if (!TryLoad(file, config))
            continue;
        const int score = RecognitionScore(config, text);
        // The strict comparison leaves a tie with the earlier file, so the order of `files`
        // matters, and a score of 0 never wins: the result is then an empty path.
        if (score > bestScore) {
            best = file;
            bestScore = score;
        }
    }
    return best;
}

std::string RecognisableFormatNames(const std::vector<std::filesystem::path>& files)
{
    std::string names;
    for (const std::filesystem::path& file : files) {
        TaggedConfig config;
        if (!TryLoad(file, config) || config.recogniseTags.empty())
            continue;
        names += (names.empty() ? "" : ", ") +
                 (config.name.empty() ? FileNameToUtf8(file.stem()) : config.name);
    }
    return names;
}

} // namespace qx
