#pragma once

// A throw-away asset folder for drawing tests: sprites written by the test itself, and the
// build's fonts when a test needs text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_assets {

/// A folder with sprites/ and fonts/ for one test, removed afterwards.
class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
        root_ = std::filesystem::temp_directory_path() /
                ("glimmerfield-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sprites");
        std::filesystem::create_directories(root_ / "fonts");
        for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            const std::filesystem::path from =
                std::filesystem::path(GLIMMERFIELD_ASSET_DIR) / "fonts" / font;
            if (std::filesystem::exists(from)) {
                std::filesystem::copy_file(from, root_ / "fonts" / font);
            }
        }
    }
    /// Removes the folder, unless KEEP_TEST_ASSETS is set (to look at the pictures a test saved).
    ~TempAssets() {
        if (std::getenv("KEEP_TEST_ASSETS") != nullptr) {
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    /// Writes sprites/<name>.svg with the given body on a width × height view box.
    void Svg(const std::string& name, const std::string& body, int width = 256, int height = 256) {
        std::ofstream(root_ / "sprites" / (name + ".svg"))
            << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
            << "' viewBox='0 0 " << width << ' ' << height << "'>" << body << "</svg>";
    }
    /// Writes a sprite that is one colour all over.
    void Square(const std::string& name, const std::string& colour, int width = 256,
                int height = 256) {
        Svg(name,
            "<rect x='0' y='0' width='" + std::to_string(width) + "' height='" +
                std::to_string(height) + "' fill='" + colour + "'/>",
            width, height);
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_assets
