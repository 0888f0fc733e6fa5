// Which import format a tagged file is in, by what it holds rather than its name, and the
// import formats (configuration files) a user may name.
//
// A configuration that lists "recognise" tags counts the lines among the first of the text that
// are tag lines of its form with one of those tags; the configuration with the most such lines
// recognises the text (on a tie, the first in the list). Strict tag-line forms keep formats
// apart: a RIS "TY  - " line is no MEDLINE line, a MEDLINE "PT  - " line no Web of Science one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/tagged/tagged_config.h"

namespace qx {

// The name a user may give for "recognise the format from the file".
inline constexpr std::string_view kRecogniseFormatName = "auto";

// The configuration files of the configuration folders, in folder order.
std::vector<std::filesystem::path> TaggedConfigurationFiles();

// The configuration named `name` among `files`: its file name with or without ".cfg", or the
// name its "name" line gives, letter case ignored. Empty when none is.
std::filesystem::path FindTaggedConfiguration(std::string_view name,
                                              const std::vector<std::filesystem::path>& files);

// How many of the first lines of `text` the configuration recognises.
int RecognitionScore(const TaggedConfig& config, std::string_view text);

// The configuration of `files` that recognises `text` (decoded, see tagged_text_source.h);
// empty when none does. Files that cannot be read are passed over.
std::filesystem::path RecogniseTaggedFormat(std::string_view text,
                                            const std::vector<std::filesystem::path>& files);

// The names of the formats among `files` that can be recognised, for messages: "MEDLINE, RIS".
std::string RecognisableFormatNames(const std::vector<std::filesystem::path>& files);

} // namespace qx
