// Stands in for libFuzzer in the ordinary build: replays the seed files, then feeds
// deterministic mutations of them for a bounded time. A crash or sanitizer abort fails the test.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// SplitMix64 generator with a fixed starting state: every run draws the same number sequence, and
// only the clock decides how far it gets.
struct Random {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1, and 0 for n = 0 to avoid a division by zero. That 0 is no valid index into
    // an empty buffer, so callers test for emptiness first.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

Bytes Mutate(const Bytes& seed, Random& random)
{
    Bytes out = seed;
    // One to eight edits, each applied to the result of the one before. A truncation can empty the
    // buffer midway, so the cases check its size afresh.
    const int edits = 1 + static_cast<int>(random.Below(8));
    for (int i = 0; i < edits; ++i) {
        switch (random.Below(6)) {
        case 0: // flip a byte
            if (!out.empty())
                out[random.Below(out.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
            break;
        case 1: // interesting value
            if (!out.empty()) {
                static const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
                out[random.Below(out.size())] = values[random.Below(sizeof values)];
            }
            break;
        case 2: // truncate
            out.resize(random.Below(out.size() + 1));
            break;
        case 3: // insert random bytes
        {
            // The + 1 lets the position be the end, so bytes can also be appended, even to an
            // empty buffer.
            const size_t at = random.Below(out.size() + 1);
            const size_t n = 1 + random.Below(16);
            Bytes extra(n);
            for (auto& b : extra)
                b = static_cast<uint8_t>(random.Next());
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
            break;
        }
        case 4: // duplicate a slice
            if (!out.empty()) {
                const size_t from = random.Below(out.size());
                // Keeps from + n within the buffer: with 10 bytes and from = 7, n is 1 to 3.
                const size_t n = 1 + random.Below(out.size() - from);
                // Copied out first, because a vector cannot insert a range of its own elements.
                Bytes slice(out.begin() + static_cast<std::ptrdiff_t>(from),
                            out.begin() + static_cast<std::ptrdiff_t>(from + n));
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(random.Below(out.size() + 1)),
                           slice.begin(), slice.end());
            }
            break;
        default: // overwrite four bytes with a random word
            if (out.size() >= 4) {
                // The last start leaves exactly four bytes: size 4 allows only 0, size 10 allows 0
                // to 6.
                const size_t at = random.Below(out.size() - 3);
                const uint64_t v = random.Next();
                std::memcpy(&out[at], &v, 4);
            }
            break;
        }
    }
    // Caps an input at 1 MiB, which also shortens a mutated larger seed.
    if (out.size() > (1u << 20))
        out.resize(1u << 20);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 3;
    std::filesystem::path corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::stod(argv[i + 1]);
        else if (std::strcmp(argv[i], "--corpus") == 0)
            corpus = argv[i + 1];
    }

    // The empty seed keeps the list non-empty, so picking a seed below works without a corpus.
    std::vector<Bytes> seeds{Bytes{}};
    std::error_code ec;
    // With the error code, a missing directory gives false instead of throwing.
    if (!corpus.empty() && std::filesystem::is_directory(corpus, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    }

    size_t runs = 0;
    for (const Bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++runs;
    }

    Random random;
    // The limit is tested between inputs only: replaying the seeds is not counted, and a slow
    // input is not interrupted.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const Bytes input = Mutate(seeds[random.Below(seeds.size())], random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
    }
    std::printf("fuzz smoke: %zu seeds, %zu inputs, no crash\n", seeds.size(), runs);
    return 0;
}
