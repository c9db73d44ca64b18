// The clip library's profile file: folder and item slots, never renumbered (no Qt).
//
// "System" holds "MaxEntry" and "Folder1" .. "Folder<MaxEntry>" (a name, or "|" for a deleted
// folder); each folder slot n has a section "Folder<n>" with its own "MaxEntry" and "File1" ..
// (an entry "path;description", or "|" for a deleted item). Adding reuses the first "|" slot or
// appends slot MaxEntry + 1.
#pragma once

#include <string>
#include <vector>

namespace scrapbin {

constexpr int kMaxSlots = 999;          // slots per list: an item identifier is folder * 1000 + item
constexpr int kMaxNameChars = 77;       // folder names and descriptions as typed
constexpr const char* kDeletedSlot = "|";
constexpr const char* kProfileFile = "./scrapbin.ini";

struct FolderSlot {
    int nSlot = 0;
    std::string szName;
};

struct FolderList {
    std::vector<FolderSlot> folders;  // in slot order, deleted slots left out
    bool bMissingSlot = false;        // a slot up to MaxEntry had no value ("Missing INI file")
};

struct ItemEntry {
    int nSlot = 0;
    std::string szPath;
    std::string szDescription;
};

// Folder slots 1 .. MaxEntry (at most kMaxSlots) of "System".
FolderList ReadFolders(const std::string& ini);
// Items of folder slot `folder`, in slot order, empty and deleted slots left out.
std::vector<ItemEntry> ReadItems(const std::string& ini, int folder);

// Splits an entry at its first ";" into path and description; without ";" the whole entry is the
// description and the path is empty.
void SplitEntry(const std::string& entry, std::string& path, std::string& description);
// False for a path the entry form cannot hold: empty, or holding the ";" that ends the path.
bool IsStorablePath(const std::string& path);
// "path;description", with any line break turned into a blank so that a value stays one line.
std::string MakeEntry(const std::string& path, const std::string& description);
// A text as it can be stored as one profile value: line breaks become blanks.
std::string OneLine(std::string text);

// Stores a new folder in the first "|" slot or a new slot. Returns its slot, or 0 when the name is
// empty (after trimming) or "|", when every slot is taken, or when the file cannot be written.
int AddFolder(const std::string& ini, const std::string& name);
// Stores an entry in folder `folder` (a live folder slot): first "|" item slot or a new slot.
// Returns the item slot, or 0 (not a live folder, folder full, write failure).
int AddItem(const std::string& ini, int folder, const std::string& entry);
// Marks an item slot deleted.
bool DeleteItem(const std::string& ini, int folder, int item);
// Marks a folder deleted, every one of its item slots deleted and its "MaxEntry" 0.
bool DeleteFolder(const std::string& ini, int folder);

// The slot of the live folder named `name`, or 0. Sets *missingSlot when a slot had no value.
int FindFolder(const std::string& ini, const std::string& name, bool* missingSlot = nullptr);
// Adds "path;description" to the folder named `folder`, creating the folder when it is missing,
// unless that folder already holds the same entry. Returns false when nothing could be stored
// (empty folder name, a path IsStorablePath refuses, full, write failure); a duplicate counts as
// stored.
bool SaveToFolder(const std::string& ini, const std::string& path, const std::string& folder,
                  const std::string& description, bool* missingSlot = nullptr);

// The description proposed for a new item: the caption code "~I" in the last 100 bytes of the file
// gives the text after it up to the next tilde (less the blank before it); otherwise " ".
std::string ProposeDescription(const std::string& file);

} // namespace scrapbin
