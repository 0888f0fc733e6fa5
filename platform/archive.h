// CArchive: the framework's binary archive over a CFile, storing or loading.
//
// Byte layout (all numbers little-endian, no padding):
//
// | value                  | bytes                                                             |
// |------------------------|-------------------------------------------------------------------|
// | integer of N bytes     | N bytes, least significant first (char 1, short 2, int 4, long 8) |
// | float / double         | IEEE 754, 4 / 8 bytes                                             |
// | string (std::string)   | length prefix, then the bytes, no terminator:                     |
// |                        |   length < 0xFF:    u8 length                                     |
// |                        |   length < 0xFFFE:  FF, u16 length                                |
// |                        |   otherwise:        FF, FF FF, u32 length                         |
// |                        | a u16 of FE FF after FF marks a wide string: refused (badSchema)  |
// | count (WriteCount)     | count < 0xFFFF: u16; otherwise FF FF, u32                         |
// | object (WriteObject)   | null: u16 0000                                                    |
// |                        | stored before: u16 index (< 0x7FFF), or 7FFF then u32 index       |
// |                        | new: its class tag, then the object's Serialize data              |
// | class tag (WriteClass) | new class: FF FF, u16 schema, u16 name length, name bytes         |
// |                        | stored before: u16 0x8000|index, or 7FFF then u32 0x80000000|index|
//
// Classes and objects share one index sequence starting at 1 (0 is null), in the order they
// are first written. A loaded class must be registered by name (CRuntimeClass::FromName) and,
// unless its schema carries kVersionableSchema, have the stored schema; otherwise badClass or
// badSchema. Objects returned by ReadObject are owned by the caller (an object stored twice
// loads as one pointer returned twice).
//
// Damage: a read past the end throws CArchiveException(endOfFile); every length or count read
// from the archive is checked against the bytes still available (RequireBytes) before anything
// is allocated for it. Exceptions carry the path of the archive's file.
//
// The archive buffers: a storing archive must be Flush()ed or Close()d before its file is used
// directly; a loading archive gives back unread buffered bytes to the file on Flush()/Close().
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/object.h"

namespace qx {

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // String length prefixes (see the table above), for readers of archive images in memory.
    static constexpr uint8_t kByteLengthEscape = 0xFF;
    static constexpr uint16_t kWordLengthEscape = 0xFFFF;
    static constexpr uint16_t kWideStringMarker = 0xFFFE;

    // The file must outlive the archive.
    CArchive(CFile* file, Mode mode, unsigned bufferSize = 4096);
    // Flushes a storing archive that was not closed; errors are swallowed here, so call Close().
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }
    const std::filesystem::path& GetPath() const { return m_file->GetFilePath(); }

    // Writes buffered bytes to the file (storing) or returns unread ones to it (loading).
    void Flush();
    // Flush, then detach from the file; the file stays open.
    void Close();
    // Detaches without writing anything.
    void Abort();

    // Up to count bytes; fewer only at the end of the file.
    unsigned Read(void* buffer, unsigned count);
    // Exactly count bytes, or CArchiveException(endOfFile).
    void ReadExact(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);

    // Bytes that can still be loaded.
    uint64_t BytesLeft() const;
    // Throws CArchiveException(endOfFile) when fewer than count bytes are left to load.
    void RequireBytes(uint64_t count) const;
    [[noreturn]] void ThrowException(CArchiveException::Cause cause) const;

    template <std::integral T>
    requires(!std::same_as<T, bool>) CArchive& operator<<(T value)
    {
        uint8_t bytes[sizeof(T)];
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<uint8_t>(bits & 0xFF);
            if constexpr (sizeof(T) > 1)
                bits >>= 8;
        }
        Write(bytes, sizeof(T));
        return *this;
    }

    template <std::integral T>
    requires(!std::same_as<T, bool>) CArchive& operator>>(T& value)
    {
        uint8_t bytes[sizeof(T)];
        ReadExact(bytes, sizeof(T));
        std::make_unsigned_t<T> bits = 0;
        for (size_t i = sizeof(T); i-- > 0;) {
            if constexpr (sizeof(T) > 1)
                bits <<= 8;
            bits |= bytes[i];
        }
        value = static_cast<T>(bits);
        return *this;
    }

    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);

    // The string archive form.
    CArchive& operator<<(const std::string& text);
    CArchive& operator<<(const char* text) { return *this << std::string(text); }
    CArchive& operator>>(std::string& text);
    // Reads a string length prefix only; the length is checked against the bytes left.
    uint32_t ReadStringLength();
    void WriteStringLength(uint32_t length);

    // The count form.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    void WriteObject(const CObject* object);
    // Loads an object (nullptr for a stored null). When requested is given, the object must be
    // of that class or derived from it (badClass otherwise).
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);

    // Schema stored with the object now being loaded; answers it once, then 0xFFFFFFFF.
    unsigned GetObjectSchema();

    // The document being loaded or stored, when a document runs the archive: objects archived
    // after its file header read the stored version through it. Not owned.
    CDocument* m_pDocument = nullptr;

private:
    // Loads a class or object tag: the class (new or known), or nullptr with *objectIndex set.
    const CRuntimeClass* ReadTag(const CRuntimeClass* requested, unsigned* schema,
                                 uint32_t* objectIndex);
    void FillBuffer(size_t needed);
    void FlushStore();

    CFile* m_file;
    Mode m_mode;
    unsigned m_bufferSize;
    std::vector<uint8_t> m_buffer;
    size_t m_cur = 0; // loading: next unread byte; storing: bytes waiting
    size_t m_max = 0; // loading: end of valid bytes
    bool m_closed = false;
    unsigned m_nObjectSchema = 0xFFFFFFFFu;

    // Index 0 is null; classes and objects share the sequence.
    struct LoadEntry {
        const CRuntimeClass* cls = nullptr;
        CObject* object = nullptr;
        unsigned schema = 0; // as stored with the class
    };
    std::vector<LoadEntry> m_loaded{LoadEntry{}};
    std::unordered_map<const void*, uint32_t> m_stored;
    uint32_t m_nextStoreIndex = 1;
};

} // namespace qx
