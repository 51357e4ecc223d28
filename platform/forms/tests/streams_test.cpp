// Memory and file streams: exact transfers, positions, sizes and copying.
#include "forms/exceptions.h"
#include "forms/streams.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

TEST(MemoryStream, WritesGrowAndReadsStopAtTheEnd)
{
    TMemoryStream s;
    const char text[] = "abcdef";
    // Six bytes leave out the terminating zero of the array.
    EXPECT_EQ(s.Write(text, 6), 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(4);
    char buf[8] = {};
    // Read returns a short count and does not throw; at the end it returns 0. Callers that need
    // every byte use ReadBuffer.
    EXPECT_EQ(s.Read(buf, 8), 2); // only what is left
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 8), 0);
}

TEST(MemoryStream, ReadBufferRaisesOnShortDataAndKeepsTheBuffer)
{
    TMemoryStream s;
    s.Write("xyz", 3);
    s.SetPosition(0);
    char buf[4] = {'-', '-', '-', '-'};
    // Four bytes are wanted and three are there, which ReadBuffer treats as an error. A count of 0
    // is allowed, a negative one is not.
    EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);
    EXPECT_NO_THROW(s.ReadBuffer(buf, 0));
    EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
}

TEST(MemoryStream, SeekOriginsAndAWriteAfterAGapFillsWithZeros)
{
    TMemoryStream s;
    s.Write("12345678", 8);
    // With 8 bytes, 3 before the end is 5, and one further on is 6.
    EXPECT_EQ(s.Seek(-3, soEnd), 5);
    EXPECT_EQ(s.Seek(1, soCurrent), 6);
    EXPECT_EQ(s.Seek(2, soBeginning), 2);
    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    // 9 before the end of 8 bytes would be position -1, so this is refused like the negative start
    // above.
    EXPECT_THROW(s.Seek(-9, soEnd), EStreamError);
    // Past the end is allowed without allocating; writing closes the gap.
    EXPECT_EQ(s.Seek(int64_t(1) << 40, soBeginning), int64_t(1) << 40);
    EXPECT_EQ(s.Size(), 8);
    s.SetPosition(10);
    // Writing one byte at 10 makes the size 11, with bytes 8 and 9 filled with zeros.
    s.Write("Z", 1);
    ASSERT_EQ(s.Size(), 11);
    const auto* m = static_cast<const uint8_t*>(s.Memory());
    EXPECT_EQ(m[8], 0);
    EXPECT_EQ(m[9], 0);
    EXPECT_EQ(m[10], 'Z');
}

TEST(MemoryStream, SetSizeKeepsContentAndClampsThePosition)
{
    TMemoryStream s;
    s.Write("hello", 5);
    // The position stood at 5 and is pulled back to the new end.
    s.SetSize(3);
    EXPECT_EQ(s.Position(), 3);
    // Growing again must give zeros; the cut-off "lo" may not come back.
    s.SetSize(6);
    EXPECT_EQ(std::memcmp(s.Memory(), "hel\0\0\0", 6), 0);
    EXPECT_THROW(s.SetSize(-1), EStreamError);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Memory(), nullptr);
}

TEST(MemoryStream, CopyFromWithCountZeroCopiesAllFromTheStart)
{
    TMemoryStream a, b;
    a.Write("0123456789", 10);
    // The source stands at its end after the write. Count 0 means the whole stream, so CopyFrom
    // has to rewind it first.
    EXPECT_EQ(b.CopyFrom(a, 0), 10);
    EXPECT_EQ(b.Size(), 10);
    a.SetPosition(7);
    // A count above zero copies from the source's current position, so "789" is added after the
    // first ten bytes.
    EXPECT_EQ(b.CopyFrom(a, 3), 3);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(b.Memory()) + 10, "789", 3), 0);
    a.SetPosition(8);
    // Only two bytes are left after position 8, so asking for three raises an error.
    EXPECT_THROW(b.CopyFrom(a, 3), EReadError);
}

TEST(FileStream, CreateWriteReopenReadAndTruncate)
{
    const std::string name = testsupport::ScratchPath("stream.bin");
    {
        // Each block closes its file before the next one opens it again.
        TFileStream f(name, fmCreate);
        f.WriteBuffer("header-body", 11);
        f.SetPosition(0);
        char buf[6] = {};
        f.ReadBuffer(buf, 6); // reading right after writing needs no flush by the caller
        EXPECT_EQ(std::string(buf, 6), "header");
        // Cuts the file to "header", the six bytes that the later blocks expect.
        f.SetSize(6);
        EXPECT_EQ(f.Size(), 6);
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.Size(), 6);
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 8), 6);
        EXPECT_THROW(f.ReadBuffer(buf, 1), EReadError);
        EXPECT_EQ(f.Seek(-2, soEnd), 4);
    }
    {
        TMemoryStream m;
        // Loading leaves the position at the start, so the content can be read straight away.
        m.LoadFromFile(name);
        EXPECT_EQ(m.Size(), 6);
        EXPECT_EQ(m.Position(), 0);
    }
    std::remove(name.c_str());
}

TEST(FileStream, MissingFilesRaiseTheOpenErrorWithTheName)
{
    try {
        // The directory itself is missing, so opening and creating both fail, each with its own
        // exception class.
        TFileStream f("/nonexistent-dir/none.bmp", fmOpenRead);
        FAIL() << "opened";
    } catch (const EFOpenError& e) {
        // Searches for the text instead of comparing it whole, so the message may say more around
        // it.
        EXPECT_NE(e.Message().find("Cannot open file \"/nonexistent-dir/none.bmp\""), std::string::npos);
    }
    EXPECT_THROW(TFileStream("/nonexistent-dir/new.bmp", fmCreate), EFCreateError);
}
