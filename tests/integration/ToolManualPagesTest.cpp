// The tools' manual pages are written by hand; this keeps each naming exactly the options its
// tool's --help names.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string HelpOf(const std::string& program) {
    const std::string command = std::string(GLIMMERFIELD_TOOL_DIR) + "/" + program + " --help";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        out.append(buffer, got);
    }
    return out;
}

// Every option named in text, leaving out the examples of the --option=VALUE form (the generic
// "--option", and a value that starts with "--").
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"((^|[^=a-z-])(--[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[2] != "--option") {
            options.insert((*it)[2]);
        }
    }
    return options;
}

TEST(ToolManualPages, EachPageNamesTheOptionsOfItsToolsHelp) {
    for (const char* tool : {"glimmerfield-level", "glimmerfield-sounds"}) {
        SCOPED_TRACE(tool);
        const std::string page =
            ReadFile(std::string(GLIMMERFIELD_SOURCE_DIR) + "/dist/" + tool + ".6");
        ASSERT_FALSE(page.empty()) << "no manual page";
        const std::set<std::string> help = OptionsIn(HelpOf(tool));
        ASSERT_GE(help.size(), 2u) << "no options found in --help";
        // roff writes a hyphen as \-.
        EXPECT_EQ(OptionsIn(std::regex_replace(page, std::regex(R"(\\-)"), "-")), help);
        EXPECT_NE(page.find(std::string("\"Glimmerfield ") + GLIMMERFIELD_VERSION + "\""),
                  std::string::npos);
    }
}

}  // namespace
