/*
 * Moves typed values between a CFile and one buffer, and builds strings, counts, classes and
 * objects on those plain byte transfers. Storing goes through Write, loading through Read and
 * ReadExact, and both use m_cur, whose meaning depends on the mode. Object references work because
 * the storing map and the loading table number their entries in the same order, so a class or
 * object must take its index at the same point on both sides. Buffered bytes that are waiting
 * reach the file only when the buffer fills or is flushed.
 */
#include "platform/archive.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace qx {

namespace {

// Tags of the object and class archive form.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
// The top bit tells a class from an object: 0x8003 refers to a class at index 3, 0x0003 to an
// object at index 3.
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
// Longest class name a loader accepts; longer is damage.
constexpr uint16_t kMaxClassName = 64;

} // namespace

CArchive::CArchive(CFile* file, Mode mode, unsigned bufferSize)
    : m_file(file), m_mode(mode), m_bufferSize(std::max(bufferSize, 16u))
{
    m_buffer.resize(m_bufferSize);
}

CArchive::~CArchive()
{
    if (!m_closed) {
        // An exception leaving a destructor would end the program.
        try {
            Flush();
        } catch (...) {
        }
    }
}

void CArchive::ThrowException(CArchiveException::Cause cause) const
{
    CArchiveException::Throw(cause, m_file->GetFilePath());
}

void CArchive::FlushStore()
{
    if (m_cur > 0) {
        const size_t n = m_cur;
        // Cleared before the write, so if the write throws, the destructor's flush finds nothing
        // waiting and does not write the same bytes twice.
        m_cur = 0;
        m_file->Write(m_buffer.data(), static_cast<unsigned>(n));
    }
}

void CArchive::Flush()
{
    if (m_closed)
        return;
    if (IsStoring()) {
        FlushStore();
    } else if (m_max > m_cur) {
        // Hand unread bytes back so the file is positioned after what was consumed.
        m_file->Seek(-static_cast<int64_t>(m_max - m_cur), CFile::current);
        m_cur = m_max = 0;
    }
}

void CArchive::Close()
{
    Flush();
    // Set only once the flush has succeeded; after a throw the archive still counts as open.
    m_closed = true;
}

void CArchive::Abort()
{
    // Drops waiting bytes when storing; when loading, the file stays where the last buffer fill
    // left it.
    m_cur = m_max = 0;
    m_closed = true;
}

void CArchive::Write(const void* buffer, size_t count)
{
    if (!IsStoring())
        ThrowException(CArchiveException::readOnly);
    if (count == 0)
        return; // empty strings pass a null pointer, which memcpy may not take
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (count >= m_bufferSize) {
        // A block as large as the buffer bypasses it, so the bytes already waiting must go out
        // first to keep the file in order.
        FlushStore();
        while (count > 0) {
            // CFile takes an unsigned length, so a size_t count goes out in pieces of at most 1
            // GiB.
            const unsigned n = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
            m_file->Write(in, n);
            in += n;
            count -= n;
        }
        return;
    }
    if (m_cur + count > m_bufferSize)
        FlushStore();
    std::memcpy(m_buffer.data() + m_cur, in, count);
    m_cur += count;
}

void CArchive::FillBuffer(size_t needed)
{
    // Keep the unread tail, then read as much as fits.
    const size_t left = m_max - m_cur;
    // The two ranges can overlap, which memmove allows and memcpy does not.
    if (left > 0 && m_cur > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_cur, left);
    m_cur = 0;
    m_max = left;
    while (m_max < needed) {
        const unsigned n =
            m_file->Read(m_buffer.data() + m_max, static_cast<unsigned>(m_bufferSize - m_max));
        // Nothing more to read: m_max may still be below needed, so the caller has to check what
        // it got.
        if (n == 0)
            break;
        m_max += n;
    }
}

unsigned CArchive::Read(void* buffer, unsigned count)
{
    if (!IsLoading())
        ThrowException(CArchiveException::writeOnly);
    auto* out = static_cast<uint8_t*>(buffer);
    unsigned done = 0;
    while (done < count) {
        if (m_cur == m_max) {
            const unsigned wanted = count - done;
            // Reached only with the buffer empty, so a direct read cannot skip over buffered
            // bytes.
            if (wanted >= m_bufferSize) {
                // Large reads go straight to the file.
                const unsigned n = m_file->Read(out + done, wanted);
                done += n;
                break;
            }
            FillBuffer(1);
            if (m_cur == m_max)
                break;
        }
        // With 10 bytes buffered and 25 wanted, this pass copies 10 and the next one refills the
        // buffer for the other 15.
        const size_t n = std::min<size_t>(m_max - m_cur, count - done);
        std::memcpy(out + done, m_buffer.data() + m_cur, n);
        m_cur += n;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const unsigned wanted = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
        const unsigned n = Read(out, wanted);
        // Bytes read before the shortage have already been copied into the caller's memory.
        if (n < wanted)
            ThrowException(CArchiveException::endOfFile);
        out += n;
        count -= n;
    }
}

uint64_t CArchive::BytesLeft() const
{
    if (!IsLoading())
        return 0;
    const uint64_t length = m_file->GetLength();
    const uint64_t position = m_file->GetPosition();
    // The file's position is already past the buffered bytes, so they are added back: 10 unread,
    // with the file at 4096 of 5000, gives 10 + 904 = 914. A position beyond the end counts as
    // zero instead of wrapping round.
    return (m_max - m_cur) + (length > position ? length - position : 0);
}

void CArchive::RequireBytes(uint64_t count) const
{
    // The buffer alone answers most checks without asking the file.
    if (count <= m_max - m_cur)
        return;
    if (count > BytesLeft())
        ThrowException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(float value)
{
    // Going through the integer form gives the same byte order on every host.
    return *this << std::bit_cast<uint32_t>(value);
}

CArchive& CArchive::operator<<(double value)
{
    return *this << std::bit_cast<uint64_t>(value);
}

CArchive& CArchive::operator>>(float& value)
{
    uint32_t bits;
    *this >> bits;
    value = std::bit_cast<float>(bits);
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    uint64_t bits;
    *this >> bits;
    value = std::bit_cast<double>(bits);
    return *this;
}

void CArchive::WriteStringLength(uint32_t length)
{
    // A length of 300 does not fit the byte form and is written as FF 2C 01.
    if (length < kByteLengthEscape) {
        *this << static_cast<uint8_t>(length);
    } else if (length < kWideStringMarker) {
        *this << kByteLengthEscape << static_cast<uint16_t>(length);
    } else {
        *this << kByteLengthEscape << kWordLengthEscape << length;
    }
}

uint32_t CArchive::ReadStringLength()
{
    uint8_t byteLength;
    *this >> byteLength;
    uint32_t length = byteLength;
    if (byteLength == kByteLengthEscape) {
        uint16_t wordLength;
        *this >> wordLength;
        if (wordLength == kWideStringMarker)
            ThrowException(CArchiveException::badSchema);
        length = wordLength;
        // The escape word is not itself a length; the u32 after it replaces it.
        if (wordLength == kWordLengthEscape)
            *this >> length;
    }
    RequireBytes(length);
    return length;
}

CArchive& CArchive::operator<<(const std::string& text)
{
    if (text.size() > std::numeric_limits<uint32_t>::max())
        ThrowException(CArchiveException::genericException);
    WriteStringLength(static_cast<uint32_t>(text.size()));
    Write(text.data(), text.size());
    return *this;
}

CArchive& CArchive::operator>>(std::string& text)
{
    const uint32_t length = ReadStringLength();
    // Loaded into a separate string, so text keeps its old value if the read throws.
    std::string loaded(length, '\0');
    ReadExact(loaded.data(), length);
    text = std::move(loaded);
    return *this;
}

void CArchive::WriteCount(uint32_t count)
{
    // Unlike in a string length, 0xFFFE is an ordinary count here; only 0xFFFF has to be escaped.
    if (count < kWordLengthEscape) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << kWordLengthEscape << count;
    }
}

uint32_t CArchive::ReadCount()
{
    uint16_t word;
    *this >> word;
    if (word != kWordLengthEscape)
        return word;
    uint32_t count;
    *this >> count;
    return count;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    if (!IsStoring())
        ThrowException(CArchiveException::readOnly);
    if (cls == nullptr || cls->m_wSchema == 0xFFFF)
        ThrowException(CArchiveException::badClass);
    auto it = m_stored.find(cls);
    if (it != m_stored.end()) {
        if (it->second < kBigObjectTag) {
            *this << static_cast<uint16_t>(kClassTag | it->second);
        } else {
            *this << kBigObjectTag << (kBigClassTag | it->second);
        }
        return;
    }
    const std::string name = cls->m_lpszClassName;
    *this << kNewClassTag << static_cast<uint16_t>(cls->m_wSchema & 0xFFFF)
          << static_cast<uint16_t>(name.size());
    Write(name.data(), name.size());
    // The class takes its index after its name is written and before the object it introduces
    // takes one; ReadTag numbers it at the same point.
    m_stored.emplace(cls, m_nextStoreIndex++);
}

void CArchive::WriteObject(const CObject* object)
{
    if (!IsStoring())
        ThrowException(CArchiveException::readOnly);
    if (object == nullptr) {
        *this << kNullTag;
        return;
    }
    // Identity is the address, so an object must stay alive while the archive is storing; another
    // one placed at the same address would be written as a reference to the first.
    auto it = m_stored.find(object);
    if (it != m_stored.end()) {
        if (it->second < kBigObjectTag) {
            *this << static_cast<uint16_t>(it->second);
        } else {
            *this << kBigObjectTag << it->second;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Numbered before Serialize, so an object that refers back to itself is written as an index
    // instead of recursing without end. The first object of a new class gets index 2 after its
    // class at 1; a second object of that class is written as 0x8001 and gets 3.
    m_stored.emplace(object, m_nextStoreIndex++);
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadTag(const CRuntimeClass* requested, unsigned* schema,
                                       uint32_t* objectIndex)
{
    if (!IsLoading())
        ThrowException(CArchiveException::writeOnly);
    uint16_t word;
    *this >> word;
    uint32_t tag;
    if (word == kBigObjectTag) {
        *this >> tag;
    } else {
        // Widens the short form to the long one by moving the class bit to the top: 0x8003 becomes
        // 0x80000003, and 0x0003 stays 3.
        tag = (static_cast<uint32_t>(word & kClassTag) << 16) | (word & ~kClassTag);
    }

    // The new-class word also has the top bit set, so it is tested by its own value. Index 0, the
    // stored null, leaves through here too.
    if (word != kNewClassTag && !(tag & kBigClassTag)) {
        *objectIndex = tag;
        return nullptr;
    }

    const CRuntimeClass* cls;
    unsigned storedSchema;
    if (word == kNewClassTag) {
        uint16_t schemaWord, nameLength;
        *this >> schemaWord >> nameLength;
        if (nameLength == 0 || nameLength > kMaxClassName)
            ThrowException(CArchiveException::badClass);
        std::string name(nameLength, '\0');
        ReadExact(name.data(), nameLength);
        cls = CRuntimeClass::FromName(name);
        if (cls == nullptr)
            ThrowException(CArchiveException::badClass);
        storedSchema = schemaWord;
        if (!(cls->m_wSchema & kVersionableSchema) && (cls->m_wSchema & 0xFFFF) != storedSchema)
            ThrowException(CArchiveException::badSchema);
        m_loaded.push_back(LoadEntry{cls, nullptr, storedSchema});
    } else {
        const uint32_t index = tag & ~kBigClassTag;
        // A class reference must point to a class entry: the null slot, an index not yet given out
        // and an object's entry are all refused.
        if (index == 0 || index >= m_loaded.size() || m_loaded[index].object != nullptr ||
            m_loaded[index].cls == nullptr)
            ThrowException(CArchiveException::badIndex);
        cls = m_loaded[index].cls;
        storedSchema = m_loaded[index].schema;
    }
    if (requested != nullptr && !cls->IsDerivedFrom(requested))
        ThrowException(CArchiveException::badClass);
    if (schema != nullptr)
        *schema = storedSchema;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    unsigned schema = 0;
    uint32_t objectIndex = 0;
    const CRuntimeClass* cls = ReadTag(requested, &schema, &objectIndex);
    if (cls == nullptr) {
        if (objectIndex == 0)
            return nullptr;
        if (objectIndex >= m_loaded.size() || m_loaded[objectIndex].object == nullptr)
            ThrowException(CArchiveException::badIndex);
        // The object may still be in the middle of its own Serialize when the reference comes from
        // something it contains.
        CObject* object = m_loaded[objectIndex].object;
        if (requested != nullptr && !object->IsKindOf(requested))
            ThrowException(CArchiveException::badClass);
        return object;
    }
    CObject* object = cls->CreateObject();
    if (object == nullptr)
        ThrowException(CArchiveException::badClass);
    const size_t slot = m_loaded.size();
    // Takes its index before Serialize, as WriteObject does, so references from inside the object
    // find it and nested entries get matching numbers.
    m_loaded.push_back(LoadEntry{nullptr, object, 0});
    try {
        // Loading a nested object overwrites this value, so a Serialize that needs its schema must
        // ask for it before reading other objects.
        m_nObjectSchema = schema;
        object->Serialize(*this);
        m_nObjectSchema = 0xFFFFFFFFu;
    } catch (...) {
        // The slot stays, keeping later indexes in place, but a reference to it now fails with
        // badIndex instead of returning a deleted object.
        m_loaded[slot].object = nullptr;
        delete object;
        throw;
    }
    return object;
}

unsigned CArchive::GetObjectSchema()
{
    return std::exchange(m_nObjectSchema, 0xFFFFFFFFu);
}

} // namespace qx
