// Fuzz target: any bytes as the clip library's "scrapbin.ini": folders and items are listed, found,
// added and deleted over it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "clip_store.h"
#include "zlv/atomic_file.h"

// Each run overwrites one per-process ini file with the input, walks the folders and items read
// from it, then saves an item and deletes from that same file. No result is compared, so a run
// fails only by crashing or tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string ini = "/tmp/zlv_fuzz_scrapbin_" + std::to_string(::getpid()) + ".ini";
    zlv::WriteFileAtomic(ini, std::string_view(reinterpret_cast<const char*>(data), size));
    const scrapbin::FolderList list = scrapbin::ReadFolders(ini);
    for (const scrapbin::FolderSlot& folder : list.folders) {
        for (const scrapbin::ItemEntry& item : scrapbin::ReadItems(ini, folder.nSlot)) {
            std::string path, description;
            scrapbin::SplitEntry(scrapbin::MakeEntry(item.szPath, item.szDescription), path, description);
        }
    }
    bool missing = false;
    const int found = scrapbin::FindFolder(ini, "Shows", &missing);
    scrapbin::SaveToFolder(ini, "clips/show.vur", "Shows", "A show", &missing);
    // The slot comes from the lookup before the save, so a negative one skips this even if the
    // save has since added the folder.
    if (found >= 0) scrapbin::DeleteItem(ini, found, 0);
    if (!list.folders.empty()) scrapbin::DeleteFolder(ini, list.folders.front().nSlot);
    return 0;
}
