// Whole files and scratch folders for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// The file's bytes; empty when it cannot be opened.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

// Replaces the file with the bytes; false when it cannot be created.
inline bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return true;
}

// A fresh, empty folder named after `name`, removed again by the destructor.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
    {
        // A random suffix keeps build flavours that run at once apart.
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random()));
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
