/*
 * Checks RecordSet against independent references: std::set models for membership and set
 * operations, a plain chunk writer and a byte-at-a-time packer for the stored form, and literal
 * bytes for the format itself. Sets are built by adding numbers, listed through Members, stored
 * through Stored and read back through Loaded, so membership, chunk count and image can be
 * compared at each stage. ExpectOperationsMatch serves both model tests, one drawing low numbers
 * and the other mostly high, sparse ones. The random tests use fixed seeds, so a failing round
 * comes back on the next run.
 */
#include "database/record_set.h"

#include <gtest/gtest.h>

#include "foundation/styled_string_archive.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/archive_bytes.h"

#include <functional>
#include <random>
#include <set>

namespace qx {
namespace {

using test::Bytes;

using test::Members;
// A pointer, because a using-declaration can bring in a function but not rename it.
RecordSet (*const Of)(std::initializer_list<int32_t>) = test::SetOf;

// The set is not const because Serialize is one non-const method for both directions.
Bytes Stored(RecordSet& set)
{
    return test::StoredBytes([&](CArchive& ar) { set.Serialize(ar); });
}

// The archive form written chunk by chunk from GetChunk, as a set holding every chunk would.
Bytes DenseImage(const RecordSet& set)
{
    return test::StoredBytes([&](CArchive& ar) {
        StoreStyledString(ar, set.GetName());
        // The header is the name, a 32-bit member count and a 16-bit chunk count, in that order.
        // The casts fix the widths in the archive.
        ar << static_cast<uint32_t>(set.Count()) << static_cast<uint16_t>(set.GetChunkCount());
        for (int c = 0; c < set.GetChunkCount(); ++c) {
            uint8_t packed[RecordSet::kChunkBytes];
            const int length = RecordSet::PackRecordChunk(set.GetChunk(c), packed);
            // One length byte comes before each chunk. Zero means that the chunk did not pack and
            // its kChunkBytes raw bytes follow; any other value is the number of packed bytes.
            ar << static_cast<uint8_t>(length);
            if (length == 0)
                ar.Write(set.GetChunk(c).data(), RecordSet::kChunkBytes);
            else
                ar.Write(packed, static_cast<size_t>(length));
        }
    });
}

// Damaged bytes raise CArchiveException out of this helper, so it suits only images expected to
// load.
RecordSet Loaded(const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    RecordSet set;
    set.Serialize(ar);
    return set;
}

// Sets of every shape the indexes store, each built in rising order.
struct SetCase {
    const char* what;
    std::string name;
    std::vector<int32_t> members;
};

std::vector<SetCase> SetCases()
{
    // dense ends at 4998 and so reaches into chunks 0 to 4. full covers chunks 2 and 3 exactly,
    // leaving 0 and 1 empty. spread steps by 4999, more than the 1024 records of a chunk, so no
    // two of its members share one.
    std::vector<int32_t> dense, full, spread;
    for (int32_t n = 0; n < 5000; n += 3)
        dense.push_back(n);
    for (int32_t n = 2048; n < 4096; ++n)
        full.push_back(n);
    for (int32_t n = 7; n < 100000; n += 4999)
        spread.push_back(n);
    return {
        {"empty", "", {}},
        {"one low member", "", {3}},
        {"one member near 100,000", "", {99998}},
        {"two high members", "", {98001, 99990}},
        {"a low and a high member", "", {2, 99000}},
        {"dense", "", dense},
        {"full chunks after empty ones", "", full},
        {"spread", "", spread},
        {"named", "Smith, J.", {51200, 51201, 60000}},
    };
}

// With falling set, the highest number goes in first, so the set needs its last chunk at once and
// fills the lower ones afterwards. Rising order makes it grow chunk by chunk.
RecordSet Built(const SetCase& c, bool falling)
{
    RecordSet set(c.name);
    if (falling) {
        for (auto it = c.members.rbegin(); it != c.members.rend(); ++it)
            set.Add(*it);
    } else {
        for (int32_t n : c.members)
            set.Add(n);
    }
    return set;
}

TEST(RecordSetTest, MembersAndChunks)
{
    RecordSet set;
    // 1024 is the first number of chunk 1, so adding it alone also brings an empty chunk 0 into
    // the count.
    EXPECT_EQ(set.Add(1024), 1);
    EXPECT_EQ(set.GetChunkCount(), 2);
    EXPECT_EQ(set.NextMember(-1), 1024);
    // A negative number is refused: Add reports 0 and the set is unchanged.
    EXPECT_EQ(set.Add(-3), 0);
    EXPECT_FALSE(set.Contains(-3));
    EXPECT_FALSE(set.Contains(5000));
    set.Remove(1024);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.GetChunkCount(), 2);
    // Both sets have no members and no name; the two chunks left behind by Remove make them
    // unequal.
    EXPECT_FALSE(set.IsEqual(RecordSet()));

    const RecordSet sparse = Of({5, 2000});
    EXPECT_EQ(sparse.NextMember(-1), 5);
    EXPECT_EQ(sparse.NextMember(5), 2000);
    EXPECT_EQ(sparse.NextMember(2000), -1);
    EXPECT_EQ(Of({0, 1, 2, 4}).FirstNonMember(), 3);
    RecordSet full;
    for (int n = 0; n < 1024; ++n)
        full.Add(n);
    // With no hole inside the chunks, the answer is the first number after them.
    EXPECT_EQ(full.FirstNonMember(), 1024);
    // Full chunks are passed whole: the hole is found in the chunk after them.
    for (int n = 1024; n < 3072; ++n)
        full.Add(n);
    // 2100 is bit 52 of chunk 2, behind two full chunks.
    full.Remove(2100);
    EXPECT_EQ(full.FirstNonMember(), 2100);
    EXPECT_EQ(RecordSet().FirstNonMember(), 0);
    EXPECT_EQ(RecordSet("Group").GetName().GetRuns().GetSize(), 1);
}

// Union, intersection and toggle of x and y against the same operations on their models a and b;
// every result also stores as the chunk-by-chunk writer would store it.
void ExpectOperationsMatch(const RecordSet& x, const RecordSet& y, const std::set<int32_t>& a,
                           const std::set<int32_t>& b)
{
    std::vector<int32_t> expected;
    // UnionWith changes its left operand, so it works on a copy and x stays intact for the
    // operations below.
    RecordSet u = x;
    u.UnionWith(y);
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(expected));
    EXPECT_EQ(Members(u), expected);
    EXPECT_EQ(u.Count(), static_cast<int32_t>(expected.size()));
    // A union takes the larger chunk count even where the top chunks are empty. This holds only if
    // x or y has a chunk: the union of two sets without chunks gets one, as CandidateFlagRules
    // shows.
    EXPECT_EQ(u.GetChunkCount(), std::max(x.GetChunkCount(), y.GetChunkCount()));
    EXPECT_EQ(Stored(u), DenseImage(u));

    // The standard algorithms append through back_inserter, so the previous result has to be
    // cleared first.
    expected.clear();
    RecordSet i = x.Intersection(y);
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(expected));
    EXPECT_EQ(Members(i), expected);
    EXPECT_EQ(i.Count(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Stored(i), DenseImage(i));

    expected.clear();
    RecordSet t = x;
    // Toggling equals the symmetric difference only for operands without a candidate flag of 1,
    // which the callers never set.
    t.ToggleMembers(y);
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                  std::back_inserter(expected));
    EXPECT_EQ(Members(t), expected);
    EXPECT_EQ(t.Count(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Stored(t), DenseImage(t));
}

TEST(RecordSetTest, SetOperationsAgainstAModel)
{
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        std::set<int32_t> a, b;
        RecordSet x, y;
        for (int i = 0; i < 60; ++i) {
            // Odd rounds draw below 300, so both sets crowd into chunk 0 and overlap often. Even
            // rounds draw below 5000 and spread over chunks 0 to 4. The draws alternate, 30 for
            // each set.
            const int32_t n = static_cast<int32_t>(random() % (round % 2 ? 300 : 5000));
            (i % 2 ? a : b).insert(n);
            (i % 2 ? x : y).Add(n);
        }
        ExpectOperationsMatch(x, y, a, b);
    }
}

TEST(RecordSetTest, ImagesDoNotDependOnHowASetWasBuilt)
{
    for (const SetCase& c : SetCases()) {
        RecordSet rising = Built(c, false);
        const Bytes image = Stored(rising);
        EXPECT_EQ(image, DenseImage(rising)) << c.what;
        EXPECT_EQ(Members(rising), c.members) << c.what;
        // The highest member decides the chunk count: 99998 / 1024 is 97, so 98 chunks. The empty
        // case is separate because back() needs an element.
        const int chunks = c.members.empty() ? 0 : c.members.back() / RecordSet::kChunkRecords + 1;
        EXPECT_EQ(rising.GetChunkCount(), chunks) << c.what;

        RecordSet falling = Built(c, true);
        EXPECT_TRUE(falling.IsEqual(rising)) << c.what;
        EXPECT_EQ(Stored(falling), image) << c.what;

        // The loaded set goes through the same checks, so a difference in how loading holds chunks
        // would show in members, image or first hole.
        RecordSet loaded = Loaded(image);
        EXPECT_TRUE(loaded.IsEqual(rising)) << c.what;
        EXPECT_EQ(Members(loaded), c.members) << c.what;
        EXPECT_EQ(Stored(loaded), image) << c.what;
        EXPECT_EQ(loaded.FirstNonMember(), rising.FirstNonMember()) << c.what;

        // Emptied, a set keeps its chunks, and they are stored.
        for (int32_t n : c.members) {
            // Both sets are emptied to show that a loaded set changes under Remove just as a built
            // one does.
            rising.Remove(n);
            loaded.Remove(n);
        }
        EXPECT_EQ(rising.GetChunkCount(), chunks) << c.what;
        EXPECT_TRUE(loaded.IsEqual(rising)) << c.what;
        EXPECT_EQ(Stored(rising), DenseImage(rising)) << c.what;
        EXPECT_EQ(Stored(loaded), Stored(rising)) << c.what;
        // The image of an emptied set has a member count of 0 but its old chunk count, and loading
        // restores that.
        EXPECT_EQ(Loaded(Stored(rising)).GetChunkCount(), chunks) << c.what;
    }

    // One member near 100,000: 97 empty chunks, then the member's chunk.
    RecordSet high = Of({99998});
    // Four bytes for the empty name, the count 1, then the chunk count 98.
    Bytes expected = {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 98, 0};
    // An empty chunk is the length 3, a zero, then a zero with the count 127: 1 + 127 = 128 bytes.
    for (int c = 0; c < 97; ++c)
        expected.insert(expected.end(), {3, 0, 0, 0x7F});
    // 99998 is bit 6 of byte 83 of chunk 97.
    expected.insert(expected.end(), {7, 0x00, 0x00, 0x52, 0x40, 0x00, 0x00, 0x2B});
    // Chunk 97 starts at 99328, and 99998 - 99328 = 670 = 83 * 8 + 6. The chunk packs as one zero
    // plus 0x52 (82) more for bytes 0 to 82, then 0x40, then one zero plus 0x2B (43) more for
    // bytes 84 to 127.
    EXPECT_EQ(Stored(high), expected);
}

TEST(RecordSetTest, SparseHighSetsAgainstAModel)
{
    std::mt19937 random(29);
    // The high numbers fall in chunks 87 to 97 and the low ones in chunks 0 to 2, so long
    // stretches between them stay empty.
    auto draw = [&] {
        // Mostly high numbers in a few chunks, now and then a low one.
        return static_cast<int32_t>(random() % 8 == 0 ? random() % 3000 : 90000 + random() % 10000);
    };
    for (int round = 0; round < 40; ++round) {
        std::set<int32_t> a, b;
        RecordSet x, y;
        for (int i = 0; i < 1 + round % 7; ++i) {
            const int32_t n = draw(), m = draw();
            a.insert(n);
            x.Add(n);
            b.insert(m);
            y.Add(m);
        }
        if (round % 3 == 0) {
            // The loop above adds at least one number, so a.begin() can be read. The set is
            // changed first because erase ends the iterator. In rounds with a single draw this
            // leaves x empty but still holding chunks.
            x.Remove(*a.begin());
            a.erase(a.begin());
        }
        ExpectOperationsMatch(x, y, a, b);

        const int32_t probe = draw();
        const auto next = a.upper_bound(probe);
        // NextMember looks strictly above its argument, which need not be a member itself;
        // upper_bound does the same on the model.
        EXPECT_EQ(x.NextMember(probe), next == a.end() ? -1 : *next);
        int32_t hole = 0;
        while (a.count(hole))
            ++hole;
        EXPECT_EQ(x.FirstNonMember(), hole);
    }
}

TEST(RecordSetTest, CandidateFlagRules)
{
    RecordSet marked = Of({1});
    marked.ToggleMembers(Of({3}));
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1, 3}));
    marked.ToggleMembers(Of({3}));
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1}));
    RecordSet candidate = Of({3});
    candidate.SetCandidateFlag(1);
    // An operand whose flag is 1 is not toggled in: 3 stays out of marked, which takes over the
    // flag instead.
    marked.ToggleMembers(candidate);
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1}));
    EXPECT_EQ(marked.GetCandidateFlag(), 1u);

    RecordSet self = Of({1, 2});
    self.SetCandidateFlag(0);
    // The operand is the set being changed, so each chunk must be read before it is overwritten.
    self.ToggleMembers(self);
    EXPECT_EQ(self.Count(), 0);

    RecordSet empty1, empty2;
    empty1.UnionWith(empty2);
    // Neither set had a chunk, yet the union leaves one, and it is empty.
    EXPECT_EQ(empty1.GetChunkCount(), 1);
    EXPECT_EQ(empty1.Count(), 0);
}

TEST(RecordSetTest, PackedChunks)
{
    struct Case {
        const char* name;
        std::function<void(RecordSet::Chunk&)> fill;
        Bytes packed; // empty: stored raw
    };
    // A byte equal to the one before is followed by a count. First byte 1 gives 1, then 0, then 0
    // with 0x7E (126): 1 + 1 + 126 = 128. Two runs of 64 each give one byte plus 0x3F (63) more.
    const Case cases[] = {
        {"zeros", [](RecordSet::Chunk&) {}, {0x00, 0x00, 0x7F}},
        {"first byte 1", [](RecordSet::Chunk& c) { c[0] = 1; }, {0x01, 0x00, 0x00, 0x7E}},
        {"all ones", [](RecordSet::Chunk& c) { c.fill(0xFF); }, {0xFF, 0xFF, 0x7F}},
        {"two runs",
         [](RecordSet::Chunk& c) { std::fill(c.begin() + 64, c.end(), 7); },
         {0x00, 0x00, 0x3F, 0x07, 0x07, 0x3F}},
        {"alternating",
         [](RecordSet::Chunk& c) {
             // No two neighbours are equal, so packing saves nothing and the length comes back as
             // 0.
             for (size_t i = 0; i < c.size(); ++i)
                 c[i] = i % 2 ? 2 : 1;
         },
         {}},
    };
    for (const Case& c : cases) {
        RecordSet::Chunk chunk{};
        c.fill(chunk);
        uint8_t packed[RecordSet::kChunkBytes];
        const int length = RecordSet::PackRecordChunk(chunk, packed);
        EXPECT_EQ(Bytes(packed, packed + length), c.packed) << c.name;
        if (length > 0) {
            RecordSet::Chunk back{};
            EXPECT_TRUE(RecordSet::UnpackRecordChunk(packed, length, back));
            EXPECT_EQ(back, chunk) << c.name;
        }
    }
    // Random chunks round-trip whether packed or raw.
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        RecordSet::Chunk chunk{};
        for (int k = 0; k < round % 40; ++k)
            chunk[random() % chunk.size()] = static_cast<uint8_t>(random());
        uint8_t packed[RecordSet::kChunkBytes];
        const int length = RecordSet::PackRecordChunk(chunk, packed);
        // A packed form as long as the chunk would have no advantage over raw, so the length stays
        // below kChunkBytes.
        ASSERT_LT(length, RecordSet::kChunkBytes);
        RecordSet::Chunk back{};
        if (length > 0) {
            ASSERT_TRUE(RecordSet::UnpackRecordChunk(packed, length, back));
            EXPECT_EQ(back, chunk);
            // ORed into another chunk (runs of zeros left alone, runs of others ORed in).
            RecordSet::Chunk base{};
            for (int k = 0; k < round % 7; ++k)
                base[random() % base.size()] = static_cast<uint8_t>(random());
            // Gives some bases a long run in bytes 32 to 89, so packed runs start, end and cross
            // inside it.
            if (round % 5 == 0)
                std::fill(base.begin() + 32, base.begin() + 90, 0x81);
            RecordSet::Chunk ored = base;
            ASSERT_TRUE(OrPackedRecordChunk(packed, length, ored));
            for (size_t i = 0; i < ored.size(); ++i)
                ASSERT_EQ(ored[i], base[i] | chunk[i]) << round << " byte " << i;
        }
    }
    // Packed forms that do not make exactly one chunk.
    const Bytes bad[] = {{0x00, 0x00, 0x7E}, {0x01, 0x02, 0x02, 0x7F}, {0x00, 0x00}, {}};
    // In turn these make 127 bytes, make 129 bytes, lack the count, and are empty. For the last
    // one data() may be null with length 0.
    for (const Bytes& packed : bad) {
        RecordSet::Chunk chunk{};
        const int length = static_cast<int>(packed.size());
        EXPECT_FALSE(RecordSet::UnpackRecordChunk(packed.data(), length, chunk));
        EXPECT_FALSE(OrPackedRecordChunk(packed.data(), length, chunk));
    }
}

// The packed form byte by byte, as stored images have it: a byte equal to the one before is
// followed by the count of it and the copies after (at most 127); raw (empty) past 127 bytes.
Bytes PackedByteByByte(const RecordSet::Chunk& chunk)
{
    Bytes packed;
    // Any value unlike the first byte will do: the first byte must never count as a repeat.
    uint8_t previous = chunk[0] == 0 ? 1 : 0;
    for (size_t i = 0; i < chunk.size();) {
        const uint8_t byte = chunk[i++];
        if (byte != previous) {
            packed.push_back(byte);
            previous = byte;
        } else {
            // The count includes the byte just read. A run always begins with one uncounted byte,
            // so even a chunk of 128 equal bytes needs a count of just 127.
            uint8_t count = 1;
            for (; i < chunk.size() && chunk[i] == byte && count < 127; ++i)
                ++count;
            packed.push_back(byte);
            packed.push_back(count);
        }
        // One step can add two bytes, from 127 to 129, hence a test for at least the chunk size.
        if (packed.size() >= RecordSet::kChunkBytes)
            return {};
    }
    return packed;
}

TEST(RecordSetTest, PackedChunksAreTheByteByByteForm)
{
    // Sparse bits, runs of a few values at every length and offset, and noise that ends raw
    // or just short of it.
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        RecordSet::Chunk chunk{};
        switch (round % 4) {
        case 0:
            for (int k = 0; k < round % 24; ++k)
                chunk[random() % chunk.size()] |= static_cast<uint8_t>(1u << random() % 8);
            break;
        case 1:
            for (size_t at = 0; at < chunk.size();) {
                const size_t run = std::min<size_t>(1 + random() % 40, chunk.size() - at);
                // Indexing the literal picks 0, 1 or 255, and its leading NUL does not matter.
                // Neighbouring runs may draw the same value and merge into a longer one.
                std::fill_n(chunk.begin() + static_cast<long>(at), run,
                            static_cast<uint8_t>("\0\1\xFF"[random() % 3]));
                at += run;
            }
            break;
        case 2:
            // The modulus is 1, 2 or 3. With 1 the chunk stays all zero; with 2 or 3 the tail is
            // noise with many short repeats.
            for (size_t i = random() % chunk.size(); i < chunk.size(); ++i)
                chunk[i] = static_cast<uint8_t>(random() % (1 + round % 3));
            break;
        default:
            chunk.fill(static_cast<uint8_t>(random() % 2 ? 0xFF : 0));
            for (int k = 0; k < round % 3; ++k)
                chunk[random() % chunk.size()] ^= 0x10;
        }
        uint8_t packed[RecordSet::kChunkBytes];
        const int length = RecordSet::PackRecordChunk(chunk, packed);
        // ASSERT stops at the first mismatch instead of reporting thousands of rounds.
        ASSERT_EQ(Bytes(packed, packed + length), PackedByteByByte(chunk)) << "round " << round;
    }
}

TEST(RecordSetTest, ArchiveBytesAndRoundTrip)
{
    RecordSet empty;
    EXPECT_EQ(Stored(empty), (Bytes{0x00, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0}));
    RecordSet zero = Of({0});
    EXPECT_EQ(Stored(zero),
              (Bytes{0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 1, 0, 4, 0x01, 0x00, 0x00, 0x7E}));

    RecordSet named("Reading list");
    // Starting at 0, the step skips each n with n % 3 == 2, giving 0, 1, 3, 4, 6 and so on. 1500
    // is therefore a member when it is removed below. The bytes cycle through 0xDB, 0xB6, 0x6D
    // without equal neighbours, so chunks 0 and 1 do not pack.
    for (int n = 0; n < 3000; n += (n % 3) + 1)
        named.Add(n);
    named.Remove(1500);
    for (int n = 4096; n < 4096 + 1024; n += 2)
        named.Add(n); // a chunk of alternating bits, stored raw
    const Bytes bytes = Stored(named);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    RecordSet back;
    back.SetCandidateFlag(1);
    back.Serialize(ar);
    EXPECT_TRUE(back.IsEqual(named));
    EXPECT_EQ(back.GetName().GetText(), "Reading list");
    EXPECT_EQ(back.GetCandidateFlag(), 1u); // not archived: kept
    EXPECT_EQ(Stored(back), bytes);
}

TEST(RecordSetTest, DamagedArchives)
{
    RecordSet source = Of({0, 1, 2, 700, 5000});
    const Bytes good = Stored(source);
    auto load = [](const Bytes& bytes, RecordSet& set) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        set.Serialize(ar);
    };
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // The member 9 is there to be lost: a load that fails, even on the first byte, must leave
        // the set empty rather than half filled or as before.
        RecordSet set = Of({9});
        try {
            load(Bytes(good.begin(), good.begin() + static_cast<long>(cut)), set);
            FAIL() << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_EQ(set.Count(), 0);
        EXPECT_EQ(set.GetChunkCount(), 0);
    }
    const Bytes damaged[] = {
        {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 0xFF, 0xFF, 3, 0, 0, 0x7F}, // 65535 chunks claimed
        {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 1, 0, 3, 0, 0, 0x7E},       // unpacks to 127 bytes
        {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 1, 0, 4, 1, 2, 2, 0x7F},    // unpacks to 129 bytes
        {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 1, 0, 2, 0, 0},             // count byte missing
        {0x00, 0x01, 0x00, 0x00, 1, 0, 0, 0, 1, 0, 0x90, 0, 0},          // packed length past 127
    };
    for (const Bytes& bytes : damaged) {
        RecordSet set = Of({9});
        EXPECT_THROW(load(bytes, set), CArchiveException);
        EXPECT_EQ(set.Count(), 0);
    }
    // A wrong stored count is replaced by the real one.
    Bytes wrongCount = good;
    // Byte 4 is the low byte of the member count, after the four bytes of the empty name, so the
    // image now claims 255 members.
    wrongCount[4] = 0xFF;
    RecordSet set;
    load(wrongCount, set);
    EXPECT_EQ(set.Count(), 5);
}

TEST(RecordSetTest, TooManyChunksAreRefused)
{
    RecordSet huge;
    // This number lies in chunk 65536, so the set has 65537 chunks, more than the 16-bit chunk
    // count can hold.
    huge.Add(0x10000 * RecordSet::kChunkRecords);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(huge.Serialize(ar), CArchiveException);
    // Closing flushes what the archive buffered, so a length of 0 proves that the refusal came
    // before anything was written, the name included.
    ar.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

} // namespace
} // namespace qx
