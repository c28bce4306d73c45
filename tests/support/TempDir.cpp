/*
 * Gives tests a scratch folder of their own, created under the system's temporary folder and
 * deleted with the object, along with helpers that fill it and read files back.
 */
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string templ = (fs::temp_directory_path() / "mwtest-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    // mkdtemp replaces the X's in place and needs a terminated string, so the name goes through a
    // writable copy with its own null.
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_path = buf.data();
}

TempDir::~TempDir() {
    // With an error code a failed removal is dropped; an exception leaving the destructor would
    // end the test program.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string TempDir::MakeDir(const std::string& name) const {
    std::string p = *this / name;
    fs::create_directories(p);
    return p;
}

std::string TempDir::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::string p = *this / name;
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file and an empty one give the same result.
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace testsupport
