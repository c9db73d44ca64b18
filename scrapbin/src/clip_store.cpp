// The clip library's profile file: reading, adding and deleting folder and item slots.
#include "clip_store.h"

#include <algorithm>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace scrapbin {
namespace {

// Keeps folders and items as numbered slots in a profile file, where every call takes the file
// name and reads the current values again, so no state is held in memory. Reading walks slots 1 to
// MaxEntry and skips the deleted ones. Adding takes a deleted slot or appends one, and deleting
// overwrites the value with the mark, so the numbers of other slots never move. SaveToFolder joins
// these steps: find or create the folder, look for the same entry, then add it.
constexpr const char* kSystem = "System";
constexpr const char* kMaxEntry = "MaxEntry";

std::string FolderKey(int slot) { return "Folder" + std::to_string(slot); }
std::string FileKey(int slot) { return "File" + std::to_string(slot); }

// Strips blanks and tabs only. A text of nothing else gives an empty string, since both loops stop
// when a meets b.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// A missing or negative MaxEntry counts as 0 and one of 5000 as 999, so a damaged file cannot make
// the slot loops run on or yield a slot number above kMaxSlots.
int SlotCount(const std::string& ini, const std::string& section) {
    return std::clamp(zlv::profile::GetInt(ini, section.c_str(), kMaxEntry, 0), 0, kMaxSlots);
}

std::string Value(const std::string& ini, const std::string& section, const std::string& key) {
    return zlv::profile::GetString(ini, section.c_str(), key.c_str(), std::string());
}

bool Write(const std::string& ini, const std::string& section, const std::string& key, const std::string& value) {
    return zlv::profile::WriteString(ini, section.c_str(), key.c_str(), value.c_str());
}

// A slot is live when it lies within MaxEntry and holds a name that is neither empty nor the
// deleted mark.
bool IsLiveFolder(const std::string& ini, int folder) {
    if (folder < 1 || folder > SlotCount(ini, kSystem))
        return false;
    std::string name = Value(ini, kSystem, FolderKey(folder));
    return !name.empty() && name != kDeletedSlot;
}

// The first slot of 1 .. count holding "|", else count + 1 (0 when that passes the limit).
int FreeSlot(const std::string& ini, const std::string& section, const char* prefix, int count) {
    // Only the deleted mark frees a slot; one without a value is passed over. With "a", "|", "b"
    // the result is 2, with three names it is 4, and with 999 names it is 0.
    for (int slot = 1; slot <= count; ++slot)
        if (Value(ini, section, prefix + std::to_string(slot)) == kDeletedSlot)
            return slot;
    return count < kMaxSlots ? count + 1 : 0;
}

} // namespace

FolderList ReadFolders(const std::string& ini) {
    FolderList list;
    int count = SlotCount(ini, kSystem);
    for (int slot = 1; slot <= count; ++slot) {
        std::string name = Value(ini, kSystem, FolderKey(slot));
        if (name.empty())
            list.bMissingSlot = true;
        else if (name != kDeletedSlot)
            list.folders.push_back({slot, name});
    }
    return list;
}

std::vector<ItemEntry> ReadItems(const std::string& ini, int folder) {
    std::vector<ItemEntry> items;
    if (folder < 1)
        return items;
    std::string section = FolderKey(folder);
    int count = SlotCount(ini, section);
    for (int slot = 1; slot <= count; ++slot) {
        std::string entry = Value(ini, section, FileKey(slot));
        if (entry.empty() || entry == kDeletedSlot)
            continue;
        ItemEntry item;
        item.nSlot = slot;
        SplitEntry(entry, item.szPath, item.szDescription);
        items.push_back(std::move(item));
    }
    return items;
}

void SplitEntry(const std::string& entry, std::string& path, std::string& description) {
    // Only the first ";" separates, so "a.txt;one;two" gives the path "a.txt" and the description
    // "one;two".
    std::size_t semi = entry.find(';');
    if (semi == std::string::npos) {
        path.clear();
        description = entry;
        return;
    }
    path = entry.substr(0, semi);
    description = entry.substr(semi + 1);
}

bool IsStorablePath(const std::string& path) { return !path.empty() && path.find(';') == std::string::npos; }

std::string OneLine(std::string text) {
    // Replaces character by character, so "\r\n" becomes two blanks and the length stays the same.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string MakeEntry(const std::string& path, const std::string& description) {
    return OneLine(path + ";" + description);
}

int AddFolder(const std::string& ini, const std::string& name) {
    std::string clean = Trim(OneLine(name));
    // A folder named like the deleted mark would vanish from every listing as soon as it was
    // stored.
    if (clean.empty() || clean == kDeletedSlot)
        return 0;
    int count = SlotCount(ini, kSystem);
    int slot = FreeSlot(ini, kSystem, "Folder", count);
    if (slot == 0)
        return 0;
    // A reused slot's section may still hold the deleted folder's entries if that deletion was
    // interrupted: start the new folder empty before it becomes visible.
    if (!Write(ini, FolderKey(slot), kMaxEntry, "0") || !Write(ini, kSystem, FolderKey(slot), clean))
        return 0;
    // MaxEntry grows last and only for an appended slot. If this write fails, the name lies beyond
    // MaxEntry and the folder stays unlisted.
    if (slot > count && !Write(ini, kSystem, kMaxEntry, std::to_string(slot)))
        return 0;
    return slot;
}

int AddItem(const std::string& ini, int folder, const std::string& entry) {
    // Without this check an entry could land in the section of a deleted folder, where it would
    // not be listed.
    if (!IsLiveFolder(ini, folder))
        return 0;
    std::string section = FolderKey(folder);
    int count = SlotCount(ini, section);
    int slot = FreeSlot(ini, section, "File", count);
    if (slot == 0 || !Write(ini, section, FileKey(slot), OneLine(entry)))
        return 0;
    // As with folders, the value is written before the count that makes it visible.
    if (slot > count && !Write(ini, section, kMaxEntry, std::to_string(slot)))
        return 0;
    return slot;
}

bool DeleteItem(const std::string& ini, int folder, int item) {
    if (folder < 1 || item < 1 || item > kMaxSlots)
        return false;
    // The slot keeps its number and MaxEntry stays as it is, so the identifiers of the other items
    // remain valid.
    return Write(ini, FolderKey(folder), FileKey(item), kDeletedSlot);
}

bool DeleteFolder(const std::string& ini, int folder) {
    if (folder < 1 || folder > kMaxSlots)
        return false;
    // The folder disappears in one write; its slots are then cleared.
    if (!Write(ini, kSystem, FolderKey(folder), kDeletedSlot))
        return false;
    std::string section = FolderKey(folder);
    int count = SlotCount(ini, section);
    bool ok = true;
    for (int slot = 1; slot <= count; ++slot)
        if (Value(ini, section, FileKey(slot)) != kDeletedSlot)
            ok = Write(ini, section, FileKey(slot), kDeletedSlot) && ok;
    // The count is reset even after a failed slot, and the result still reports that failure.
    return Write(ini, section, kMaxEntry, "0") && ok;
}

// Names match exactly, including case, and the first match wins. The flag is only ever set, never
// cleared, so the caller must start it at false; slots after the match are not looked at.
int FindFolder(const std::string& ini, const std::string& name, bool* missingSlot) {
    int count = SlotCount(ini, kSystem);
    for (int slot = 1; slot <= count; ++slot) {
        std::string value = Value(ini, kSystem, FolderKey(slot));
        if (value.empty()) {
            if (missingSlot)
                *missingSlot = true;
            continue;
        }
        if (value != kDeletedSlot && value == name)
            return slot;
    }
    return 0;
}

bool SaveToFolder(const std::string& ini, const std::string& path, const std::string& folder,
                  const std::string& description, bool* missingSlot) {
    // The name is cleaned exactly as AddFolder cleans it before storing; otherwise " Pets" would
    // miss the folder "Pets" and create another one at each call.
    std::string name = Trim(OneLine(folder));
    if (name.empty() || name == kDeletedSlot || !IsStorablePath(path))
        return false;
    int slot = FindFolder(ini, name, missingSlot);
    if (slot == 0)
        slot = AddFolder(ini, name);
    if (slot == 0)
        return false;
    // Compared as the profile gives the entry back (surrounding blanks dropped), whole.
    std::string entry = Trim(MakeEntry(path, description));
    std::string section = FolderKey(slot);
    int count = SlotCount(ini, section);
    // An entry that is already there counts as success and nothing is written.
    for (int item = 1; item <= count; ++item)
        if (Value(ini, section, FileKey(item)) == entry)
            return true;
    return AddItem(ini, slot, entry) != 0;
}

std::string ProposeDescription(const std::string& file) {
    std::string text;
    if (!zlv::ReadWholeFile(file, text))
        return " ";
    // For a file of 250 bytes the search starts at byte 150; a code that begins earlier is not
    // found.
    std::size_t from = text.size() > 100 ? text.size() - 100 : 0;
    std::size_t code = text.find("~I", from);
    if (code == std::string::npos)
        return " ";
    // When "~I" ends the file, code + 3 would be one past the size and substr would throw; the
    // limit gives an empty title instead.
    std::size_t start = std::min(code + 3, text.size()); // the code and its separating blank
    std::string read = text.substr(start, 80);
    std::size_t tilde = read.find('~');
    std::string title;
    // For "~I My cat ~" the text read is "My cat ~", with the tilde at 7, so the first 6
    // characters, "My cat", are taken. Without a tilde in the 80 characters read, all of them are
    // used, trimmed.
    if (tilde != std::string::npos)
        title = read.substr(0, tilde >= 1 ? tilde - 1 : 0); // less the blank before the tilde and the tilde
    else
        title = Trim(read);
    title = OneLine(title);
    return title.empty() ? " " : title;
}

} // namespace scrapbin
