#include "database/storage/journal_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "database/storage/journal_format.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

bool AllZero(const uint8_t* bytes, size_t count)
{
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// Checks one entry's header at `at` against the checkpoint lengths: false when it cannot be
// an entry this journal wrote (only bytes inside a file's checkpoint length were saved).
bool EntryHeaderSound(const uint8_t* e, const uint64_t recorded[2])
{
    const unsigned index = LoadU32(e + kJournalEntryFileAt);
    const uint64_t offset = LoadU64(e + kJournalEntryOffsetAt);
    const uint32_t count = LoadU32(e + kJournalEntryLengthAt);
    return LoadU32(e) == kJournalEntryMagic && index <= 1 && recorded[index] != kJournalNoFile &&
           offset <= recorded[index] && count <= recorded[index] - offset;
}

} // namespace

std::vector<uint8_t> ReadJournal(const fs::path& dataPath)
{
    std::vector<uint8_t> bytes;
    const int fd = ::open(JournalPathFor(dataPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n =
                ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

JournalImage ParseJournal(std::vector<uint8_t> bytes, uint64_t dataLength, uint64_t keyLength)
{
    JournalImage image;
    image.bytes = std::move(bytes);
    const std::vector<uint8_t>& b = image.bytes;
    // A journal of this version stands under its name only with its whole header: anything
    // less was cut. Version 1 wrote its header in place, so a torn one with nothing after it
    // guarded no write.
    const bool magic = b.size() >= 8 && LoadU32(b.data()) == kJournalMagic;
    const uint32_t version = magic ? LoadU32(b.data() + kJournalVersionAt) : 0;
    const bool v1 = version == 1;
    if (v1 && (b.size() < kJournalHeaderV1Size ||
               LoadU32(b.data() + kJournalLengthsChecksumAt) !=
                   JournalChecksum(b.data(), kJournalLengthsChecksumAt))) {
        if (b.size() > kJournalHeaderV1Size &&
            !AllZero(b.data() + kJournalHeaderV1Size, b.size() - kJournalHeaderV1Size))
            image.damage = JournalDamage::badHeader;
        else
            image.empty = true;
        return image;
    }
    if (!v1 && (version != kJournalVersion || b.size() < kJournalHeaderSize ||
                LoadU32(b.data() + kJournalLengthsChecksumAt) !=
                    JournalChecksum(b.data(), kJournalLengthsChecksumAt) ||
                LoadU32(b.data() + kJournalCommittedChecksumAt) !=
                    JournalChecksum(b.data(), kJournalCommittedChecksumAt))) {
        image.damage = JournalDamage::badHeader;
        return image;
    }
    const uint64_t committed = v1 ? b.size() : LoadU64(b.data() + kJournalCommittedAt);
    const size_t first = v1 ? kJournalHeaderV1Size : kJournalHeaderSize;
    if (committed < first) {
        image.damage = JournalDamage::badHeader;
        return image;
    }
    image.lengths[0] = LoadU64(b.data() + kJournalDataLengthAt);
    image.lengths[1] = LoadU64(b.data() + kJournalKeyLengthAt);

    // Every entry that guards a write is checked, so a damaged journal changes nothing; those
    // before the damage are kept for a reader of the checkpoint (Rebuild Database).
    const bool cut = committed > b.size();
    const auto end = static_cast<size_t>(std::min<uint64_t>(committed, b.size()));
    bool keyShort = false;
    for (size_t at = first; at < end;) {
        const auto number = static_cast<uint32_t>(image.entries.size() + 1);
        const size_t left = end - at;
        const uint8_t* e = b.data() + at;
        const bool whole = left >= kJournalEntryHeaderSize &&
                           LoadU32(e + kJournalEntryLengthAt) <= left - kJournalEntryHeaderSize;
        if (cut && !whole)
            break; // where the journal was cut
        // Version 1 knows no committed length: zeros at its end are what a power loss leaves
        // of entries never synced, but a journal that simply stops inside an entry may have
        // been cut as well as torn, and is refused.
        if (left < kJournalEntryHeaderSize || !EntryHeaderSound(e, image.lengths)) {
            if (v1 && AllZero(e, left))
                break;
            image.damage = v1 && left < kJournalEntryHeaderSize ? JournalDamage::journalShort
                                                                : JournalDamage::badEntry;
            image.badEntry = number;
            return image;
        }
        const JournalImage::Entry entry{
            LoadU32(e + kJournalEntryFileAt), LoadU64(e + kJournalEntryOffsetAt),
            at + kJournalEntryHeaderSize, LoadU32(e + kJournalEntryLengthAt)};
        if (!whole) {
            image.damage = v1 ? JournalDamage::journalShort : JournalDamage::badEntry;
            image.badEntry = number;
            return image;
        }
        const size_t next = at + kJournalEntryHeaderSize + entry.count;
        if (LoadU32(e + kJournalEntryChecksumAt) !=
            JournalChecksum(b.data() + entry.at, entry.count)) {
            if (v1 && AllZero(b.data() + next, b.size() - next))
                break; // the last entry, torn
            image.damage = JournalDamage::badEntry;
            image.badEntry = number;
            return image;
        }
        // The key file lost pages whose bytes this entry would put back.
        if (entry.index == 1 && keyLength != kJournalNoFile &&
            entry.offset + entry.count > keyLength)
            keyShort = true;
        image.entries.push_back(entry);
        at = next;
    }
    if (cut)
        image.damage = JournalDamage::journalShort;
    // Paged files never shrink: a data file shorter than its checkpoint lost pages.
    else if (image.lengths[0] == kJournalNoFile || dataLength == kJournalNoFile ||
             image.lengths[0] > dataLength)
        image.damage = JournalDamage::dataFileShort;
    else if (keyShort)
        image.damage = JournalDamage::keyFileShort;
    // A key file shorter than the checkpoint where no entry reaches: never grown by a rollback.
    if (image.lengths[1] != kJournalNoFile && keyLength != kJournalNoFile &&
        image.lengths[1] > keyLength)
        image.lengths[1] = keyLength;
    return image;
}

} // namespace qx
