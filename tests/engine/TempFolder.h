#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::test {

/// A fresh folder for one test, removed with everything in it when the object goes away.
class TempFolder {
public:
    /// Creates the folder under gtest's temporary folder.
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "glimmerfield-prefs-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    /// Removes the folder and everything in it.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder's absolute path, without a trailing '/'.
    const std::string& Path() const { return path_; }
    /// The path of name inside the folder.
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

    /// The entry names in the folder, sorted.
    std::vector<std::string> Names() const { return NamesIn(path_); }

    /// The entry names in any folder, sorted.
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    /// The whole content of a file as bytes.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Replaces a file's content with bytes.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::string path_;
};

}  // namespace engine::test
