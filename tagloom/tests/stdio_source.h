// A byte source over a stdio file, for the native tests.
#pragma once

#include "tagloom/byte_source.h"

#include <cstdio>

namespace tagloom_test {

class StdioSource : public tagloom::ByteSource {
public:
    explicit StdioSource(const char* path) : file_(std::fopen(path, "rb")) {}
    ~StdioSource() override
    {
        if (file_)
            std::fclose(file_);
    }
    StdioSource(const StdioSource&) = delete;
    StdioSource& operator=(const StdioSource&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    size_t read(void* buffer, size_t sizeBytes) override
    {
        return file_ ? std::fread(buffer, 1, sizeBytes, file_) : 0;
    }

private:
    std::FILE* file_; // owned
};

} // namespace tagloom_test
