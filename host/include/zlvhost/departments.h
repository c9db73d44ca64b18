// The departments' content: Soaps, TV News, Grapevine, Shopping, Customer Service, the TV Crossword
// and Live Events, each a list of items that open records (or another area by its keyword, a chat
// room, or a file's download page), made by code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zlvhost {

class Listings;

struct DepartmentItem {
    std::string headline; // the list line
    std::string text;     // the record, paragraphs separated by "\n"; empty when `keyword` is set
    std::string keyword;  // another area of the service this line opens ("forum", "party")
    std::vector<std::string> lines = {}; // the record already as lines in the viewer's markup (a listing)
    std::string file = {}; // a file this line offers for download (files::FindFile), instead of a record
    std::string room = {}; // the chat room this line enters, by name
};
// A text's paragraphs ("\n") as record lines in the viewer's markup: wrapped to the page, each
// paragraph's last line ending in a line break, an empty paragraph a blank line.
std::vector<std::string> MarkupRecordLines(std::string_view text);
struct Department {
    std::string keyword; // as the client sends it: "soaps", "news", "grapevi", ...
    std::string title;
    std::string description;
    std::vector<DepartmentItem> items;
};

// The keywords of the departments, in the order of the Departments page, then the TV Crossword and
// Live Events.
const std::vector<std::string>& DepartmentKeywords();
// A department's content on `day` (days since 1970; the texts change with the day); TV News is
// drawn from the day's news programmes of the listings, when given. Empty title: no such keyword.
Department MakeDepartment(std::string_view keyword, std::int64_t day, const Listings* listings, int area);

} // namespace zlvhost
