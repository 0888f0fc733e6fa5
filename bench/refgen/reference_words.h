#pragma once

#include <span>
#include <string_view>

// Windows-1252 byte lists; rank-drawn lists (names, title words, journals) put the most frequent
// first.
namespace qx::bench::words {

struct Publisher {
    std::string_view name;
    std::string_view place;
};

std::span<const std::string_view> Surnames();
std::span<const std::string_view> GivenNames();
std::span<const std::string_view> TitleWords();
std::span<const std::string_view> TitleLinks();
std::span<const std::string_view> Journals();
std::span<const std::string_view> Months();
std::span<const Publisher> Publishers();

} // namespace qx::bench::words
