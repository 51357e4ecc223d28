// The bounded field reader: widths and byte orders, and fields that reach
// past the end reading as zero without touching what lies beyond.
#include "forms/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(ByteReader, FieldsInTheirWidthAndByteOrder)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF};
    const TByteReader r(bytes);
    EXPECT_EQ(r.u8(4), 0xFE);
    EXPECT_EQ(r.u16le(0), 0x0201);
    EXPECT_EQ(r.u16be(0), 0x0102);
    EXPECT_EQ(r.u32le(0), 0x04030201u);
    EXPECT_EQ(r.u32be(0), 0x01020304u);
    EXPECT_EQ(r.s16le(4), -2);
    EXPECT_EQ(r.s16be(4), -257);
    EXPECT_EQ(r.u32le(2), 0xFFFE0403u); // the last whole field
    EXPECT_FALSE(r.Short());
}

TEST(ByteReader, AFieldPastTheEndReadsAsZeroAndIsRemembered)
{
    // The reader sees the first four bytes only; the fifth must never be read.
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x99};
    struct Case {
        const char* name;
        uint32_t (*read)(const TByteReader&);
    } cases[] = {
        {"u8 at the end", [](const TByteReader& r) -> uint32_t { return r.u8(4); }},
        {"u16 across the end", [](const TByteReader& r) -> uint32_t { return r.u16le(3); }},
        {"u32 across the end", [](const TByteReader& r) -> uint32_t { return r.u32be(1); }},
        {"an offset that wraps around", [](const TByteReader& r) -> uint32_t {
             return r.u32le(std::numeric_limits<size_t>::max() - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TByteReader r(bytes, 4);
        EXPECT_EQ(c.read(r), 0u);
        EXPECT_TRUE(r.Short());
    }
    const TByteReader none(nullptr, 10);
    EXPECT_EQ(none.u8(0), 0);
    EXPECT_TRUE(none.Short());
}
