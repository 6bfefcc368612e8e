// The manual page is written by hand; these checks keep it saying what --help and --version say.
#include "game/launch/LaunchOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ManualPage() {
    std::ifstream in(std::string(GLIMMERFIELD_SOURCE_DIR) + "/dist/glimmerfield.6");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Option name -> the name of its value ("" for none), from the lines of --help that start an
// option.
std::map<std::string, std::string> HelpOptions(const std::string& help) {
    std::map<std::string, std::string> options;
    // An option too long for the first column stands alone on its line, its text below.
    const std::regex line(R"(^  (--[a-z-]+)(?: ([A-Z]+(?:x[A-Z]+)?))?(?:  |$))");
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line)) {
            options[match[1]] = match[2];
        }
    }
    return options;
}

// The same from the page's OPTIONS section: each item's tag line after .TP, such as
// `.BI \-\-prefs " PATH"` or `.BI \-\-window " W" x H`.
std::map<std::string, std::string> PageOptions(const std::string& page) {
    std::map<std::string, std::string> options;
    const std::size_t start = page.find(".SH OPTIONS");
    const std::size_t end = page.find(".SH ", start + 1);
    std::istringstream lines(page.substr(start, end - start));
    const std::regex tag(R"(^\.BI? ((?:\\-)+[a-z\\-]+)(.*)$)");
    bool afterTp = false;
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (afterTp && std::regex_match(text, match, tag)) {
            const std::string name = std::regex_replace(match[1].str(), std::regex(R"(\\-)"), "-");
            // The value's words without the roff quoting and spaces: " W" x H -> WxH.
            options[name] = std::regex_replace(match[2].str(), std::regex(R"([" ])"), "");
        }
        afterTp = text == ".TP";
    }
    return options;
}

TEST(ManualPage, ListsEveryOptionOfHelpWithItsValueAndNoOther) {
    const std::string page = ManualPage();
    ASSERT_FALSE(page.empty()) << "no manual page in dist/";
    const std::map<std::string, std::string> help = HelpOptions(game::LaunchUsage("glimmerfield"));
    ASSERT_GE(help.size(), 10u) << "the options of --help were not recognised";
    EXPECT_EQ(PageOptions(page), help);
}

TEST(ManualPage, NamesTheVersionAndTheLicenceOfVersion) {
    const std::string page = ManualPage();
    EXPECT_NE(page.find(std::string("\"Glimmerfield ") + GLIMMERFIELD_VERSION + "\""),
              std::string::npos)
        << "the page's header names another version than " << GLIMMERFIELD_VERSION;
    const std::string version = game::LaunchVersion("glimmerfield", GLIMMERFIELD_VERSION);
    EXPECT_NE(version.find("License MIT"), std::string::npos);
    EXPECT_NE(page.find("License MIT."), std::string::npos);
}

}  // namespace
