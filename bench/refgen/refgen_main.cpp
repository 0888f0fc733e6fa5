// qx_refgen N [--seed S] [--dupes PCT]
//
// Writes N generated references to stdout, one per line, as Windows-1252 bytes. Columns, separated
// by tabs (lists inside a column are separated by "; "):
//   id, duplicateOf, type, authors, editors, title, container, year, month, volume, issue, pages,
//   publisher, place, keywords, abstract, url, doi

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/refgen/reference_generator.h"

namespace {

// Turns the command line into a count, a seed and a duplicate rate, then prints that many
// generated references. Every argument is parsed before the generator is built, so a bad one
// leaves stdout empty. Each pass of the loop draws one reference and writes it from one reused
// line buffer, so the output is never collected in memory. The exit status is 2 for a usage error,
// 1 for a failed write and 0 otherwise.
int Usage()
{
    std::fputs("usage: qx_refgen N [--seed S] [--dupes PCT]\n", stderr);
    return 2;
}

// Succeeds only when the whole text is a number that fits T: for "12x" from_chars stops at the x,
// and the end check fails. An unsigned T also refuses "-1".
template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void AppendList(std::string& line, const std::vector<std::string>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            line += "; ";
        line += items[i];
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long count = 0;
    unsigned long long seed = 1;
    double dupes = 3.0;
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, without its value, skips this branch, fails to parse as N and ends
        // in Usage().
        if ((arg == "--seed" || arg == "--dupes") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const bool ok = arg == "--seed" ? ParseNumber(value, seed) : ParseNumber(value, dupes);
            if (!ok)
                return Usage();
        } else if (!haveCount && ParseNumber(arg, count)) {
            haveCount = true;
        } else {
            return Usage();
        }
    }
    if (!haveCount)
        return Usage();

    qx::bench::ReferenceGenerator generator(seed, dupes);
    std::string line;
    for (unsigned long long n = 0; n < count; ++n) {
        const auto ref = generator.Next();
        line.clear();
        line += std::to_string(ref.id) + '\t' + std::to_string(ref.duplicateOf) + '\t';
        line += qx::bench::RefTypeName(ref.type);
        line += '\t';
        AppendList(line, ref.authors);
        line += '\t';
        AppendList(line, ref.editors);
        for (const std::string* field :
             {&ref.title, &ref.container, &ref.year, &ref.month, &ref.volume, &ref.issue,
              &ref.pages, &ref.publisher, &ref.place}) {
            (line += '\t') += *field;
        }
        line += '\t';
        AppendList(line, ref.keywords);
        for (const std::string* field : {&ref.abstract, &ref.url, &ref.doi})
            (line += '\t') += *field;
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
            return 1;
    }
    // Bytes that fwrite counted may still sit in the stdio buffer; the flush brings a late
    // failure, such as a full disk, into the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
