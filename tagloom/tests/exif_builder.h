// Builds TIFF directories and JPEG files with EXIF for the tests, in either
// byte order, from tables of entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tagloom_test {

using Bytes = std::vector<uint8_t>;

// Lays out EXIF bytes for tests. Writer encodes numbers in one byte order and makes entries and
// directories; ExifBuilder gathers entries per directory, and its tiff() sizes the directories
// first and fills in the pointers after, since an offset is known only once all before it is
// sized. JpegWithExif wraps the result as a file. An entry's data is already encoded, so it must
// come from a Writer with the byte order of the directory that takes it.
struct TestEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    // Counts items of the type, not bytes: a rational of eight bytes is one, and text includes its
    // closing zero.
    uint32_t count = 0;
    Bytes data;                     // the value in file order
    std::optional<uint32_t> field;  // a value field written as it stands (hostile offsets)
};

class Writer {
public:
    explicit Writer(bool intel) : intel_(intel) {}
    void u16(Bytes& out, uint16_t v) const
    {
        if (intel_) { out.push_back(v & 0xFF); out.push_back(v >> 8); }
        else { out.push_back(v >> 8); out.push_back(v & 0xFF); }
    }
    void u32(Bytes& out, uint32_t v) const
    {
        if (intel_) { for (int i = 0; i < 4; ++i) out.push_back(v >> (8 * i) & 0xFF); }
        else { for (int i = 3; i >= 0; --i) out.push_back(v >> (8 * i) & 0xFF); }
    }
    void put32(Bytes& out, size_t at, uint32_t v) const
    {
        Bytes b;
        u32(b, v);
        std::copy(b.begin(), b.end(), out.begin() + at);
    }
    bool intel() const { return intel_; }

    TestEntry ascii(uint16_t tag, const std::string& s) const
    {
        TestEntry e{tag, 2, static_cast<uint32_t>(s.size() + 1), Bytes(s.begin(), s.end()), {}};
        e.data.push_back(0);
        return e;
    }
    // Adds no closing zero, unlike ascii, so count is exactly the length given.
    TestEntry bytes(uint16_t tag, uint16_t type, const std::string& s) const
    {
        return {tag, type, static_cast<uint32_t>(s.size()), Bytes(s.begin(), s.end()), {}};
    }
    TestEntry shorts(uint16_t tag, const std::vector<uint16_t>& v, uint16_t type = 3) const
    {
        TestEntry e{tag, type, static_cast<uint32_t>(v.size()), {}, {}};
        for (uint16_t x : v) u16(e.data, x);
        return e;
    }
    TestEntry longs(uint16_t tag, const std::vector<uint32_t>& v, uint16_t type = 4) const
    {
        TestEntry e{tag, type, static_cast<uint32_t>(v.size()), {}, {}};
        for (uint32_t x : v) u32(e.data, x);
        return e;
    }
    TestEntry rationals(uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& v, uint16_t type = 5) const
    {
        TestEntry e{tag, type, static_cast<uint32_t>(v.size()), {}, {}};
        for (auto [n, d] : v) { u32(e.data, n); u32(e.data, d); }
        return e;
    }
    // count and field need not agree with any data, which lets a test point a value anywhere.
    TestEntry raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t field) const
    {
        return {tag, type, count, {}, field};
    }

    // A directory placed at dirPos (counted from offsetBase, like the offsets
    // it writes), with its out-of-line values right after it.
    Bytes directory(const std::vector<TestEntry>& entries, uint32_t dirPos, uint32_t nextOffset = 0) const
    {
        Bytes out, values;
        // Entry count, 12 bytes an entry and the next offset come first: two entries at dirPos 8
        // put the values at 38.
        const uint32_t valuesPos = dirPos + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        u16(out, static_cast<uint16_t>(entries.size()));
        for (const TestEntry& e : entries) {
            u16(out, e.tag);
            u16(out, e.type);
            u32(out, e.count);
            if (e.field) {
                u32(out, *e.field);
            } else if (e.data.size() <= 4) {
                Bytes field = e.data;
                // Short values sit at the start of the field: the short 1 in big-endian order
                // becomes 00 01 00 00.
                field.resize(4, 0);
                out.insert(out.end(), field.begin(), field.end());
            } else {
                u32(out, valuesPos + static_cast<uint32_t>(values.size()));
                values.insert(values.end(), e.data.begin(), e.data.end());
                // Padding to an even size keeps the next value at an even offset when dirPos is
                // even.
                if (values.size() % 2)
                    values.push_back(0);
            }
        }
        u32(out, nextOffset);
        out.insert(out.end(), values.begin(), values.end());
        return out;
    }

private:
    bool intel_;
};

// The TIFF data of an APP1 segment: IFD0, the Exif sub-directory, the
// interoperability directory, IFD1 and an optional maker note, with the
// pointers between them filled in.
class ExifBuilder {
public:
    enum Dir { IFD0, EXIF, INTEROP, IFD1, kDirCount };

    explicit ExifBuilder(bool intel = true) : w(intel) {}

    ExifBuilder& add(Dir dir, TestEntry e)
    {
        dirs_[dir].push_back(std::move(e));
        present_[dir] = true;
        return *this;
    }
    // The note's bytes, made once its offset from the TIFF start is known.
    ExifBuilder& makerNote(std::function<Bytes(uint32_t noteOffset)> make)
    {
        makerNote_ = std::move(make);
        present_[EXIF] = true;
        return *this;
    }
    ExifBuilder& withIfd1() { present_[IFD1] = true; return *this; }

    Bytes tiff() const
    {
        // The pointers go into copies, so a second call of tiff() does not add them twice.
        std::vector<TestEntry> d[kDirCount];
        for (int i = 0; i < kDirCount; ++i)
            d[i] = dirs_[i];
        // The interoperability pointer lives in the Exif directory, which must then exist even
        // without entries of its own.
        if (present_[INTEROP])
            present_[EXIF] = true;
        // Pointers get placeholders now and their offsets once laid out.
        if (present_[EXIF])
            d[IFD0].push_back(w.longs(0x8769, {0}));
        if (present_[INTEROP])
            d[EXIF].push_back(w.longs(0xA005, {0}));
        // The function runs here with offset 0 just for its size and again with the real offset,
        // so it must return the same number of bytes both times.
        if (makerNote_)
            d[EXIF].push_back(TestEntry{0x927C, 7, static_cast<uint32_t>(makerNote_(0).size()), {}, 0u});

        uint32_t pos[kDirCount] = {};
        // The header takes 8 bytes. An IFD0 holding only the Exif pointer takes 2 + 12 + 4 = 18,
        // which puts the Exif directory at 26.
        uint32_t at = 8;
        for (int i = 0; i < kDirCount; ++i) {
            if (!present_[i] && i != IFD0)
                continue;
            pos[i] = at;
            at += static_cast<uint32_t>(w.directory(d[i], at).size());
        }
        const uint32_t notePos = at;
        // The placeholder and the final pointer are the same size, so positions hold. An entry a
        // test added under this tag is replaced too.
        for (TestEntry& e : d[IFD0])
            if (e.tag == 0x8769) e = w.longs(0x8769, {pos[EXIF]});
        for (TestEntry& e : d[EXIF]) {
            if (e.tag == 0xA005) e = w.longs(0xA005, {pos[INTEROP]});
            if (e.tag == 0x927C && makerNote_) e.field = notePos;
        }

        Bytes out = {static_cast<uint8_t>(w.intel() ? 'I' : 'M'), static_cast<uint8_t>(w.intel() ? 'I' : 'M')};
        w.u16(out, 42);
        w.u32(out, 8);
        // Must skip and order directories just as the layout loop did, or the offsets would miss.
        for (int i = 0; i < kDirCount; ++i) {
            if (!present_[i] && i != IFD0)
                continue;
            const uint32_t next = (i == IFD0 && present_[IFD1]) ? pos[IFD1] : 0;
            Bytes dir = w.directory(d[i], pos[i], next);
            out.insert(out.end(), dir.begin(), dir.end());
        }
        if (makerNote_) {
            Bytes note = makerNote_(notePos);
            out.insert(out.end(), note.begin(), note.end());
        }
        return out;
    }

    // Public so that tests can make entries in the builder's byte order.
    Writer w;

private:
    std::vector<TestEntry> dirs_[kDirCount];
    mutable bool present_[kDirCount] = {true, false, false, false};
    std::function<Bytes(uint32_t)> makerNote_;
};

// SOI, the APP1 "Exif" segment holding `tiff`, then EOI.
inline Bytes JpegWithExif(const Bytes& tiff, const Bytes& before = {})
{
    // Counts its own two bytes, the six of the Exif mark and the data, but not the marker: 100
    // bytes give 108. tiff can be at most 65527 bytes to fit the 16-bit field.
    const size_t length = 2 + 6 + tiff.size();
    const uint8_t app1[] = {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF),
                            'E', 'x', 'i', 'f', 0, 0};
    Bytes out;
    out.reserve(4 + before.size() + sizeof app1 + tiff.size());
    out.push_back(0xFF);
    out.push_back(0xD8);
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), app1, app1 + sizeof app1);
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

// A whole segment with a 16-bit big-endian length.
inline Bytes Segment(uint8_t marker, const std::string& payload)
{
    // Leaves out the two marker bytes, so payload can be at most 65533 bytes.
    const size_t length = 2 + payload.size();
    Bytes out(4 + payload.size());
    out[0] = 0xFF;
    out[1] = marker;
    out[2] = static_cast<uint8_t>(length >> 8);
    out[3] = static_cast<uint8_t>(length & 0xFF);
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    return out;
}

} // namespace tagloom_test
