// The route table: for every frame command the host drives, what happens to which service window.
//
// How to add a route: put one row per step in kRoutes (route_table.cpp), in the group of its window,
// as {command, slot, action, control}: e.g. {cmd::GridTitle, Slot::Grid, Act::TitleAndField,
// ctl::Title}. A command's rows run in table order, so "forward to the page, then to the pane" is two
// rows. A range of commands that write consecutive controls is one row with `span` (the n-th command
// acts on control + n). A case that does not fit the actions below (it opens a window, decides, or
// keeps state) is a small named function in route_table.cpp, and its row is
// ZLVO_ROUTE_CALL(command, slot, Function). Names of new numbers go in ui/command_ids.h first. RoutedCommands() and the frame's
// registration follow the table by themselves; tests/routing_test.cpp runs every row.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo::routing {

// The frame's service window slots (WindowSlots in window_routing.h), by name.
enum class Slot : std::uint8_t {
    None,
    Page,
    Cover,
    DeptPage,
    HostViewer,
    Search,
    Horoscope,
    ListSearch,
    ComboSearch,
    MultiCombo,
    ListingsSearch,
    CalSearch,
    GuideSearch,
    Grid,
    Download,
    HitList,
    ChatRooms,
    GroupChat,
    ChatEdit,
    TalkShow,
    Guide,
    ForumList,
    Mail,
    MailWrite,
    MailProfile,
    Message,
};

// What a row does to the slot's window. Every action does nothing when the window is not open.
enum class Act : std::uint8_t {
    Call,          // the row's handler does it (a compound case)
    Nothing,       // the command is taken and has no effect
    Forward,       // the command itself, with its text and value, to the window
    Send,          // command `control` (value 0) to the window
    Post,          // command `control` posted to the window
    SetField,      // control = the text
    TitleAndField, // the page title and the control = the text
    PageTitle,     // the page title = the text
    AddLine,       // the text as a new line of list or drop-down `control`
    SelectFirst,   // select the first line of list or drop-down `control` and focus it
    EmptyList,     // empty list or drop-down `control`
    Focus,         // focus `control` (0: the window)
    Show,          // show `control` (0: the window)
    Hide,          // hide `control` (0: the window)
    RedrawOn,      // switch redrawing of `control` back on
    Close,         // close the window (it gets PaneClose first) and empty the slot
    ShowPage,      // show the window's document and make it the active one
};

using RouteHandler = void (*)(int command, const CmdArg& arg);

struct RouteRow {
    int command;
    Slot slot;
    Act action;
    int control = 0;
    int span = 1;                    // consecutive commands this row routes
    RouteHandler handler = nullptr;  // Act::Call
    const char* handlerName = "";
};
// The row of a compound case: `fn` does all the command does (the slot names the window it is about).
#define ZLVO_ROUTE_CALL(command, slot, fn) ::zlvo::routing::RouteRow{command, slot, ::zlvo::routing::Act::Call, 0, 1, &fn, #fn}

// Every row, grouped by window.
std::span<const RouteRow> RouteTable();
// The window of a slot (a reference into Routing().windows).
QPointer<QWidget>& SlotWindow(Slot slot);
const char* SlotName(Slot slot);
const char* ActName(Act action);
// One row for people: "OpenHoroscope (2255): Horoscope Call OpenHoroscope" or
// "ListSearchDescription (2266): ListSearch SetField Instruction (1600)"; `command` is the one of the
// row's span meant.
std::string DescribeRoute(const RouteRow& row, int command);

} // namespace zlvo::routing
