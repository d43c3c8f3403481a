#pragma once
// Helpers shared by the tests: GBK texts from UTF-8 literals, and scratch
// folders with files in them.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::test {

// Returns the GBK bytes of a UTF-8 literal (source files stay UTF-8).
// Aborts the test program when the literal has no GBK form.
std::string gbk(std::string_view utf8);

// Returns the UTF-8 form of GBK bytes.
std::string utf8(std::string_view gbkBytes);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` to `name` inside the folder and returns its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

    // Returns the bytes of `name` inside the folder (empty when missing).
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Returns the whole file at `path` (empty when missing).
std::string readFile(const std::filesystem::path& path);

// Writes `bytes` to `path`, replacing it.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The folder holding the test data files checked in beside the tests.
std::filesystem::path sourceDataDir(const std::string& relative);

}  // namespace quorvel::test
