// PageImageStore: where finished pages wait until they are drawn, so a long print or preview runs
// in constant memory. Pages are archived byte images; they are only ever appended, except that the
// last one may be rewritten (the keep-together rules take lines back from it).
//
// TempFilePageImageStore keeps them in a temporary file: created exclusively with mode 0600 in the
// system's temporary folder (prefix "qx") and unlinked at once, so the file goes away on every
// path, a crash included. Failures throw CFileException with the cause and the path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace qx {

class PageImageStore {
public:
    virtual ~PageImageStore() = default;
    virtual void Append(const std::vector<std::uint8_t>& page) = 0;
    // Replaces the last page (there must be one) and cuts the store behind it.
    virtual void RewriteLast(const std::vector<std::uint8_t>& page) = 0;
    // The image of page `index` (from 0, below Count()).
    virtual std::vector<std::uint8_t> Read(int index) = 0;
    virtual int Count() const = 0;
};

class TempFilePageImageStore : public PageImageStore {
public:
    // Creates the file; throws CFileException when it cannot.
    TempFilePageImageStore();
    ~TempFilePageImageStore() override;
    TempFilePageImageStore(const TempFilePageImageStore&) = delete;
    TempFilePageImageStore& operator=(const TempFilePageImageStore&) = delete;

    void Append(const std::vector<std::uint8_t>& page) override;
    void RewriteLast(const std::vector<std::uint8_t>& page) override;
    std::vector<std::uint8_t> Read(int index) override;
    int Count() const override { return static_cast<int>(m_offsets.size()); }

    // The name the file had (it no longer exists) and its descriptor, for tests.
    const std::filesystem::path& GetPath() const { return m_path; }
    int GetDescriptor() const { return m_fd; }

private:
    void WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);

    std::filesystem::path m_path;
    int m_fd = -1;
    std::vector<std::uint64_t> m_offsets;
    std::uint64_t m_end = 0;
};

using PageImageStoreFactory = std::unique_ptr<PageImageStore> (*)();
std::unique_ptr<PageImageStore> MakeTempFilePageImageStore();

} // namespace qx
