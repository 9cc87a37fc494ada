#pragma once
// Whole files as bytes, for tests that damage a file or check it is untouched.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nbtest {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace nbtest
