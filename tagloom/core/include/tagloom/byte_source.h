// The sequential byte source the EXIF reader walks: a file, an internet
// resource or memory. Only forward movement is needed, so an internet handle
// without seeking serves as well as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagloom {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to sizeBytes; returns how many were read (0 at the end or on error).
    virtual size_t read(void* buffer, size_t sizeBytes) = 0;
    // Moves forward by distanceBytes; false when the source cannot.
    virtual bool skip(uint32_t distanceBytes);
};

// Reads until sizeBytes are in or the source ends; returns the bytes read.
size_t ReadFully(ByteSource& source, void* buffer, size_t sizeBytes);

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t sizeBytes)
        : data_(static_cast<const uint8_t*>(data)), size_(sizeBytes) {}
    explicit MemorySource(const std::vector<uint8_t>& bytes) : MemorySource(bytes.data(), bytes.size()) {}

    size_t read(void* buffer, size_t sizeBytes) override;
    bool skip(uint32_t distanceBytes) override;

private:
    const uint8_t* data_; // borrowed
    size_t size_;
    size_t pos_ = 0;
};

} // namespace tagloom
