// A model of the disk under CFile for power-loss tests, as the fault-injection environments of
// embedded databases build them: every write, length change and sync is watched
// (platform/file_watch.h); what a file held at its last sync is durable, and what came after
// waits in a "not yet synced" layer. At the cut point (the n-th change) the change is stopped
// with PowerCut and nothing later is recorded. Materialize then writes each watched file back
// as a power loss could leave it: the durable bytes, plus none, all, or a random prefix of
// the unsynced changes taken page by page in the order they were made. Removals and renames
// are taken as durable at once. Given a folder, only the files under it are on this disk
// (counted, cut, written back); the others are written as ever. Header-only; main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "platform/file_watch.h"

namespace qx::test {

// Thrown at the cut point. Not a std::exception, so that no handler of ordinary failures
// takes it for one and goes on writing.
struct PowerCut {};

class PowerLossDisk : public FileChangeWatcher {
public:
    static constexpr uint64_t kPageSize = 4096;

    // cutAt: the change stopped by the cut (from 1); 0 never cuts.
    PowerLossDisk(uint64_t cutAt, uint32_t seed, std::filesystem::path folder = {})
        : m_cutAt(cutAt), m_random(seed), m_folder(folder.lexically_normal()),
          m_previous(SetFileChangeWatcher(this))
    {
    }
    ~PowerLossDisk() override { Disarm(); }

    void Disarm()
    {
        if (m_armed)
            SetFileChangeWatcher(m_previous);
        m_armed = false;
    }
    bool Cut() const { return m_cut; }
    uint64_t Changes() const { return m_changes; }

    // How much of the unsynced layer a file keeps.
    enum class Keep { nothing, everything, prefix };
    // Writes every watched file that still exists as the power loss leaves it; answers how
    // many files lost unsynced changes.
    int Materialize()
    {
        Disarm();
        int lost = 0;
        for (auto& [path, file] : m_files) {
            if (!std::filesystem::exists(path))
                continue;
            std::vector<Piece> pieces = Pages(file.pending);
            size_t kept = pieces.size();
            switch (static_cast<Keep>(m_random() % 3)) {
            case Keep::nothing:
                kept = 0;
                break;
            case Keep::everything:
                break;
            case Keep::prefix:
                kept = pieces.empty() ? 0 : m_random() % (pieces.size() + 1);
                break;
            }
            lost += kept < pieces.size();
            std::vector<uint8_t> bytes = file.durable;
            for (size_t i = 0; i < kept; ++i)
                Apply(bytes, pieces[i]);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        return lost;
    }

    void OnWrite(const std::filesystem::path& path, uint64_t offset, const void* bytes,
                 size_t count) override
    {
        if (!Change(path))
            return;
        const auto* b = static_cast<const uint8_t*>(bytes);
        File(path).pending.push_back({offset, std::vector<uint8_t>(b, b + count), false});
    }
    void OnSetLength(const std::filesystem::path& path, uint64_t length) override
    {
        if (!Change(path))
            return;
        File(path).pending.push_back({length, {}, true});
    }
    void OnSync(const std::filesystem::path& path) override
    {
        if (!Change(path))
            return;
        FileState& file = File(path);
        for (const Piece& piece : file.pending)
            Apply(file.durable, piece);
        file.pending.clear();
    }
    void OnRemove(const std::filesystem::path& path) override
    {
        if (!m_cut)
            m_files.erase(path.lexically_normal());
    }
    void OnRename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (m_cut)
            return;
        const auto found = m_files.find(from.lexically_normal());
        if (found == m_files.end())
            return;
        FileState moved = std::move(found->second);
        m_files.erase(found);
        m_files[to.lexically_normal()] = std::move(moved);
    }

private:
    // A write, or a length change (setLength, the length in offset).
    struct Piece {
        uint64_t offset;
        std::vector<uint8_t> bytes;
        bool setLength;
    };
    struct FileState {
        std::vector<uint8_t> durable;
        std::vector<Piece> pending;
    };

    bool OnThisDisk(const std::filesystem::path& path) const
    {
        if (m_folder.empty())
            return true;
        const std::filesystem::path normal = path.lexically_normal();
        return std::mismatch(m_folder.begin(), m_folder.end(), normal.begin(), normal.end())
                   .first == m_folder.end();
    }
    // Counts the change; at the cut point stops it. False once the power is gone, and for a
    // file on another disk.
    bool Change(const std::filesystem::path& path)
    {
        if (m_cut || !OnThisDisk(path))
            return false;
        if (++m_changes == m_cutAt) {
            m_cut = true;
            throw PowerCut{};
        }
        return true;
    }
    // The state of a file, its durable bytes those on disk when it is first seen.
    FileState& File(const std::filesystem::path& path)
    {
        const std::filesystem::path key = path.lexically_normal();
        auto found = m_files.find(key);
        if (found != m_files.end())
            return found->second;
        FileState state;
        std::ifstream in(key, std::ios::binary);
        state.durable.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return m_files.emplace(key, std::move(state)).first->second;
    }
    // Writes cut at page boundaries, in the order they were made.
    static std::vector<Piece> Pages(const std::vector<Piece>& pending)
    {
        std::vector<Piece> pages;
        for (const Piece& piece : pending) {
            if (piece.setLength) {
                pages.push_back(piece);
                continue;
            }
            for (size_t at = 0; at < piece.bytes.size();) {
                const uint64_t offset = piece.offset + at;
                const size_t n =
                    std::min<uint64_t>(piece.bytes.size() - at, kPageSize - offset % kPageSize);
                pages.push_back(
                    {offset,
                     std::vector<uint8_t>(piece.bytes.begin() + static_cast<long>(at),
                                          piece.bytes.begin() + static_cast<long>(at + n)),
                     false});
                at += n;
            }
        }
        return pages;
    }
    static void Apply(std::vector<uint8_t>& bytes, const Piece& piece)
    {
        if (piece.setLength) {
            bytes.resize(piece.offset, 0);
            return;
        }
        if (bytes.size() < piece.offset + piece.bytes.size())
            bytes.resize(piece.offset + piece.bytes.size(), 0);
        std::copy(piece.bytes.begin(), piece.bytes.end(),
                  bytes.begin() + static_cast<long>(piece.offset));
    }

    uint64_t m_cutAt;
    std::mt19937 m_random;
    std::filesystem::path m_folder;
    FileChangeWatcher* m_previous;
    bool m_armed = true;
    bool m_cut = false;
    uint64_t m_changes = 0;
    std::map<std::filesystem::path, FileState> m_files;
};

} // namespace qx::test
