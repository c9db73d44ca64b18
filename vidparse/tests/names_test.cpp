// The names tests print for the parser's ids follow vidparse.h: every status, data, page, dialog and
// menu id declared there has its name.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "vidparse_names.h"

namespace {

TEST(ParserNames, EveryDeclaredIdHasItsName) {
    // The path is joined to the source directory at compile time, so the test needs the source
    // tree in place when it runs.
    std::ifstream in(ZELVO_SOURCE_DIR "/vidparse/include/vidparse.h");
    ASSERT_TRUE(in) << "vidparse.h not found";
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const struct {
        const char* enumName;
        const char* prefix;
        const char* (*name)(int);
    } enums[] = {{"VidStatus", "Status", vid::StatusName}, {"VidDataId", "Data", vid::DataName},
                 {"VidPageId", "Page", vid::PageName},     {"VidDialogId", "Dialog", vid::DialogName},
                 {"VidMenuId", "Menu", vid::MenuName}};
    for (const auto& e : enums) {
        const std::size_t start = header.find(std::string("enum ") + e.enumName + " {");
        ASSERT_NE(start, std::string::npos) << e.enumName;
        const std::string body = header.substr(start, header.find("};", start) - start);
        // For "StatusBusy = 1007" the first group is "Busy" and the second 1007. An id without an
        // explicit decimal value does not match and goes unchecked.
        const std::regex item(std::string("\\b") + e.prefix + "(\\w+) = (\\d+)");
        int seen = 0;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), item); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ(e.name(std::stoi((*it)[2])), (*it)[1].str()) << e.prefix << (*it)[1];
            ++seen;
        }
        // Without this check a pattern that matches nothing would let the test pass without
        // comparing a single name.
        EXPECT_GT(seen, 0) << e.enumName;
    }
    EXPECT_EQ(vid::StatusLabel(StatusBusy), "Busy (1007)");
    // An id without a name is shown as its number alone, in brackets.
    EXPECT_EQ(vid::DataLabel(999), "(999)");
}

} // namespace
