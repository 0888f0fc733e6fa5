/*
 * Writes, seeks, reads and closes a block-based stream, checking block count, length and position
 * after steps that change them or must leave them alone.
 */
#include "database/storage/stream_file.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(StreamFileTest, BlocksGrowAndGapsReadAsZeros)
{
    CStreamFile stream;
    std::vector<uint8_t> data(3000, 0xAB);
    stream.Write(data.data(), 3000);
    EXPECT_EQ(stream.GetBlockCount(), 3u);
    EXPECT_EQ(stream.GetLength(), 3000u);

    // Seeking past the end adds nothing: the read gets 0 bytes and leaves byte at 0x11, which the
    // write then puts at offset 5000.
    EXPECT_EQ(stream.Seek(5000, CFile::begin), 5000u);
    uint8_t byte = 0x11;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    stream.Write(&byte, 1);
    EXPECT_EQ(stream.GetBlockCount(), 5u);
    EXPECT_EQ(stream.GetLength(), 5001u);

    // Prefilled with 0xFF, so zeros found in the gap must come from the stream.
    std::vector<uint8_t> back(6000, 0xFF);
    stream.SeekToBegin();
    EXPECT_EQ(stream.Read(back.data(), 6000), 5001u);
    EXPECT_EQ(back[2999], 0xAB);
    EXPECT_EQ(back[3000], 0x00);
    EXPECT_EQ(back[4999], 0x00);
    EXPECT_EQ(back[5000], 0x11);

    // Shrinking keeps all five blocks and pulls the position back from 5001 to 100.
    stream.SetLength(100);
    EXPECT_EQ(stream.GetBlockCount(), 5u);
    EXPECT_EQ(stream.GetLength(), 100u);
    EXPECT_EQ(stream.GetPosition(), 100u);
}

TEST(StreamFileTest, BadSeeksAndClosedStreams)
{
    CStreamFile stream;
    stream.Write("abcdef", 6);
    stream.Seek(2, CFile::begin);
    // From position 2 of 6 bytes, the first three land on -1 (2 - 3, 6 - 7); an unknown origin and
    // an offset beyond 32 bits follow.
    const std::pair<int64_t, unsigned> bad[] = {{-1, CFile::begin},
                                                {-3, CFile::current},
                                                {-7, CFile::end},
                                                {0, 9},
                                                {int64_t{1} << 33, CFile::begin}};
    for (auto [offset, from] : bad) {
        try {
            stream.Seek(offset, from);
            FAIL() << offset;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::badSeek);
            EXPECT_EQ(e.m_lOsError, 0);
        }
        EXPECT_EQ(stream.GetPosition(), 2u);
    }
    EXPECT_EQ(stream.Seek(-1, CFile::end), 5u);
    EXPECT_THROW(stream.LockRange(0, 1), CNotSupportedException);

    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_EQ(stream.GetBlockCount(), 0u);
    EXPECT_THROW(stream.Write("x", 1), CFileException);
}

} // namespace
} // namespace qx
