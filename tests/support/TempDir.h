// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder for one test, removed afterwards, with small file helpers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace quillex::testing {

// Owns a randomly named folder under the system's temporary directory; the paths it hands out are
// plain strings, of use only while the object lives. Copying is barred because each copy's
// destructor would delete the same folder.
class TempDir {
  public:
    TempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("quillex-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Given an error code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream closes at the end of this statement, before the path is returned;
        // binary mode keeps line ends as given.
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    // A folder with one entry, where a file is expected.
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(path_ / name / "inside");
        return file(name);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quillex::testing
