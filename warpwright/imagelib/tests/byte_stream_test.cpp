// The file and memory byte streams: the documented results of each operation,
// and both streams driven through one random sequence must agree.
#include "imagelib/byte_stream.h"
#include "testsupport/scratch.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Values start at 1, so short buffers hold no zero and differ from a cleared gap. From 256 bytes
// on the values wrap: element 255 is 0.
std::vector<BYTE> Bytes(int n)
{
    std::vector<BYTE> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i + 1);
    return v;
}

TEST(MemoryStream, ReadReturnsWholeElementsButCopiesEveryByte)
{
    std::vector<BYTE> data = Bytes(10);
    CMemoryStream s(data.data(), 10);
    BYTE out[12];
    memset(out, 0xEE, sizeof(out));
    // Twelve bytes are asked for and ten are there: two whole elements of 4 are counted, yet the
    // remaining two bytes are copied as well and the position moves to 10. The 0xEE filler shows
    // that nothing was written beyond them.
    EXPECT_EQ(s.Read(out, 4, 3), 2u);
    EXPECT_EQ(s.Tell(), 10);
    EXPECT_EQ(memcmp(out, data.data(), 10), 0);
    EXPECT_EQ(out[10], 0xEE);
}

TEST(MemoryStream, SeekBeyondEndThenReadAndWrite)
{
    std::vector<BYTE> data = Bytes(10);
    CMemoryStream s(data.data(), 10);
    // Origin 2 counts from the end, so the position becomes 10 + 5 = 15. The seek alone does not
    // change the size; the later write at 15 makes it 16.
    ASSERT_TRUE(s.Seek(5, 2));
    EXPECT_EQ(s.Tell(), 15);
    BYTE b;
    EXPECT_EQ(s.Read(&b, 1, 1), 0u);
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(s.Error(), 1);
    const BYTE x = 0x42;
    EXPECT_EQ(s.Write(&x, 1, 1), 1u);
    EXPECT_EQ(s.Size(), 16);
    // The caller's buffer was not grown in place; the stream owns a copy now,
    // and the gap holds zeros, not heap garbage.
    const BYTE* owned = s.GetBuffer();
    ASSERT_NE(owned, data.data());
    EXPECT_EQ(memcmp(owned, data.data(), 10), 0);
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(owned[i], 0) << i;
    EXPECT_EQ(owned[15], 0x42);
    // The test frees the block it got from GetBuffer, so the stream must not free it again when it
    // is destroyed.
    free(const_cast<BYTE*>(owned));
}

TEST(MemoryStream, NegativeSeekIsRefused)
{
    std::vector<BYTE> data = Bytes(10);
    CMemoryStream s(data.data(), 10);
    ASSERT_TRUE(s.Seek(3, 0));
    // The three refusals are a negative absolute position, a relative one that gives 3 - 4 = -1,
    // and an origin that does not exist. Each must leave the position at 3.
    EXPECT_FALSE(s.Seek(-1, 0));
    EXPECT_FALSE(s.Seek(-4, 1));
    EXPECT_FALSE(s.Seek(0, 3));
    EXPECT_EQ(s.Tell(), 3);
}

TEST(MemoryStream, CapacityGrowsInWholeSteps)
{
    struct Case {
        int writes;
        int bytesEach;
        LONG capacity;
    };
    // Capacity is the size rounded up to a multiple of 4096: 4096 bytes fit one step exactly, 4097
    // need two. Writing byte by byte must end at the same capacity as one large write.
    const Case cases[] = {{1, 1, 4096}, {1, 4096, 4096}, {1, 4097, 8192}, {1, 5000, 8192}, {4097, 1, 8192},
                          {3, 4096, 12288}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.writes << " x " << c.bytesEach);
        CMemoryStream s;
        ASSERT_TRUE(s.Open());
        std::vector<BYTE> chunk = Bytes(c.bytesEach);
        for (int i = 0; i < c.writes; ++i)
            ASSERT_EQ(s.Write(chunk.data(), c.bytesEach, 1), 1u);
        EXPECT_EQ(s.Capacity(), c.capacity);
        EXPECT_EQ(s.Size(), c.writes * c.bytesEach);
    }
}

TEST(MemoryStream, WithoutBuffer)
{
    CMemoryStream s;
    BYTE b = 0;
    EXPECT_EQ(s.Read(&b, 1, 1), 0u);
    EXPECT_EQ(s.Write(&b, 1, 1), 0u);
    EXPECT_FALSE(s.PutC(1));
    EXPECT_EQ(s.GetC(), -1);
    EXPECT_FALSE(s.Seek(0, 0));
    EXPECT_EQ(s.Tell(), -1);
    EXPECT_EQ(s.Size(), -1);
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(s.Error(), -1);
    // Closing a stream without a buffer counts as success. The first Open then creates a buffer,
    // and the second is refused because one exists.
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(s.Open());
    EXPECT_FALSE(s.Open());
}

TEST(MemoryStream, GetCAtEndAndZeroSizedCalls)
{
    BYTE data[2] = {7, 200};
    CMemoryStream s(data, 2);
    EXPECT_EQ(s.GetC(), 7);
    // A byte above 127 must come back as 200 and not as a negative number, or it could be confused
    // with the -1 that marks the end.
    EXPECT_EQ(s.GetC(), 200);
    EXPECT_EQ(s.GetC(), -1);
    BYTE b;
    ASSERT_TRUE(s.Seek(0, 0));
    EXPECT_EQ(s.Read(&b, 0, 1), 0u);
    EXPECT_EQ(s.Write(&b, 1, 0), 0u);
    EXPECT_EQ(s.Tell(), 0);
}

TEST(MemoryStream, HugeWriteIsRefusedWithoutChange)
{
    CMemoryStream s;
    ASSERT_TRUE(s.Open());
    ASSERT_EQ(s.Write("abc", 1, 3), 3u);
    BYTE b = 0;
    // The product is 2 to the power 40, too large for a 32-bit size, and in a 32-bit size_t it
    // would wrap to 0. The check must therefore come before the multiplication is relied on.
    EXPECT_EQ(s.Write(&b, static_cast<size_t>(1) << 20, static_cast<size_t>(1) << 20), 0u);
    EXPECT_EQ(s.Size(), 3);
    EXPECT_EQ(s.Tell(), 3);
}

TEST(MemoryStream, CopyNeverFreesTwice)
{
    CMemoryStream a;
    ASSERT_TRUE(a.Open());
    ASSERT_TRUE(a.PutC(9));
    {
        // The inner block destroys the copy while the original is still in use, so a copy that
        // freed the shared buffer would break the read below.
        CMemoryStream b(a);
        EXPECT_EQ(b.Size(), 1);
    } // the copy does not own the buffer; a still reads it
    ASSERT_TRUE(a.Seek(0, 0));
    EXPECT_EQ(a.GetC(), 9);
}

TEST(FileStream, ClosesOnlyWhatItOpened)
{
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    {
        CFileStream s(f);
        EXPECT_TRUE(s.PutC('a'));
        EXPECT_TRUE(s.Close()); // not owned: nothing closed
    }
    // Still open: usable by the caller.
    EXPECT_EQ(fputc('b', f), 'b');
    EXPECT_EQ(ftell(f), 2);
    fclose(f);

    const std::string path = testsupport::ScratchPath("byte_stream_test.bin");
    CFileStream owned;
    ASSERT_TRUE(owned.Open(path.c_str(), "wb"));
    // A second Open on an open stream is refused, so the first file handle is not lost.
    EXPECT_FALSE(owned.Open(path.c_str(), "wb"));
    EXPECT_EQ(owned.Write("xyz", 1, 3), 3u);
    EXPECT_TRUE(owned.Close());
    // A closed file stream reports position 0, whereas a memory stream without a buffer reports
    // -1.
    EXPECT_EQ(owned.Tell(), 0);
    EXPECT_EQ(owned.Size(), -1);
    EXPECT_EQ(owned.Error(), -1);
    EXPECT_TRUE(owned.Eof());
    EXPECT_EQ(owned.GetC(), -1);
    CFileStream reader;
    ASSERT_TRUE(reader.Open(path.c_str(), "rb"));
    EXPECT_EQ(reader.Size(), 3);
    EXPECT_EQ(reader.GetC(), 'x');
    remove(path.c_str());
}

// One random sequence of operations on both streams: contents, positions,
// sizes and results agree, except where the two are documented to differ
// (Eof of a memory stream is true at the end before any failed read).
TEST(Streams, FileAndMemoryAgreeOnRandomSequences)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The seed is fixed and part of the trace, so a failing sequence can be run again.
        std::mt19937 rng(seed);
        FILE* f = tmpfile();
        ASSERT_NE(f, nullptr);
        CFileStream file(f);
        CMemoryStream mem;
        ASSERT_TRUE(mem.Open());
        for (int step = 0; step < 300; ++step) {
            const int op = static_cast<int>(rng() % 5);
            SCOPED_TRACE(testing::Message() << "step " << step << " op " << op);
            if (op == 0) {
                // Blocks of up to 5000 bytes often cross a 4096-byte capacity step, so growth is
                // tested along with the contents.
                const size_t n = rng() % 5000 + 1;
                std::vector<BYTE> data(n);
                for (BYTE& b : data)
                    b = static_cast<BYTE>(rng());
                ASSERT_EQ(file.Write(data.data(), 1, n), mem.Write(data.data(), 1, n));
            } else if (op == 1) {
                const size_t n = rng() % 3000 + 1;
                std::vector<BYTE> a(n), b(n);
                const size_t ra = file.Read(a.data(), 1, n);
                const size_t rb = mem.Read(b.data(), 1, n);
                ASSERT_EQ(ra, rb);
                ASSERT_EQ(memcmp(a.data(), b.data(), ra), 0);
            } else if (op == 2) {
                const long size = mem.Size();
                // Targets run from 0 to the size inclusive, so the end itself is reached but no
                // gap beyond it is made.
                const long target = size ? static_cast<long>(rng() % static_cast<unsigned>(size + 1)) : 0;
                ASSERT_EQ(file.Seek(target, 0), mem.Seek(target, 0));
            } else if (op == 3) {
                const BYTE c = static_cast<BYTE>(rng());
                ASSERT_EQ(file.PutC(c), mem.PutC(c));
            } else {
                ASSERT_EQ(file.GetC(), mem.GetC());
            }
            ASSERT_EQ(file.Tell(), mem.Tell());
            ASSERT_EQ(file.Size(), mem.Size());
            ASSERT_EQ(file.Error(), mem.Error());
            // The C library needs a seek between reading and writing one stream.
            file.Seek(file.Tell(), 0);
        }
        // The file stream was given this handle and does not own it, so the test closes it.
        fclose(f);
    }
}

} // namespace
