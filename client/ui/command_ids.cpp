// Name lookups of the frame commands, page and pane kinds and shared control ids.
#include "ui/command_ids.h"

namespace zlvo {

namespace {
// One row of a lookup table. The name points to a string literal, so it stays valid for the whole
// run and nobody frees it.
struct Named {
    int number;
    const char* name;
};
// Turns a list line into a table row: X(Exit, 1001) becomes {1001, "Exit"}, with the name made a
// string by the # operator. The tables therefore follow the lists in the header by themselves, in
// the same order.
#define ZLVO_NAME_ROW(name, number) {number, #name},
// A table for each kind of number, since one number can mean different things: 2255 is
// OpenHoroscope among the commands and Horoscope among the panes.
const Named kCommands[] = {ZLVO_FRAME_COMMANDS(ZLVO_NAME_ROW)};
const Named kPages[] = {ZLVO_PAGE_KINDS(ZLVO_NAME_ROW)};
const Named kPanes[] = {ZLVO_PANE_KINDS(ZLVO_NAME_ROW)};
// This list holds two numbers twice: 2162 is Input and Choice1, 2163 is Input2 and Choice2.
const Named kControls[] = {ZLVO_CONTROL_IDS(ZLVO_NAME_ROW)};
#undef ZLVO_NAME_ROW

// Takes the array by reference so that the compiler supplies its length N. The scan goes from the
// front and stops at the first match, so of two names for one number the earlier line in the list
// wins: 2162 gives "Input", not "Choice1". An unknown number gives "" and not null, which lets
// Label build a std::string from the result without a test.
template <std::size_t N> const char* Find(const Named (&table)[N], int number) {
    for (const Named& n : table)
        if (n.number == number)
            return n.name;
    return "";
}

// The blank belongs to the name, so it is added only when there is one: "Exit" and 1001 give "Exit
// (1001)", an empty name and 9999 give "(9999)".
std::string Label(const char* name, int number) {
    std::string s = name;
    if (!s.empty())
        s += ' ';
    return s + "(" + std::to_string(number) + ")";
}
} // namespace

const char* CommandName(int id) {
    return Find(kCommands, id);
}
const char* PageKindName(int kind) {
    return Find(kPages, kind);
}
const char* PaneKindName(int kind) {
    return Find(kPanes, kind);
}
const char* ControlName(int id) {
    return Find(kControls, id);
}
std::string CommandLabel(int id) {
    return Label(CommandName(id), id);
}
std::string ControlLabel(int id) {
    return Label(ControlName(id), id);
}

} // namespace zlvo
