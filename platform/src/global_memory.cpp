// The process-wide table of global memory blocks behind 32-bit handles.
#include "zlv/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace zlv {
namespace {

// A handle is (generation << 16) | (slot + 1): a freed slot's next block gets a new generation, so
// a stale handle no longer matches.
struct Slot {
    void* data = nullptr;
    std::size_t size = 0;
    unsigned locks = 0;
    std::uint16_t generation = 1;
    bool live = false;
};

// The mutex guards the other members, and the functions below hold it while they use them.
// freeSlots holds zero-based indexes, one less than the slot number in a handle.
struct Table {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;
    std::size_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

// Slot numbers start at 1 and must fit the low 16 bits of a handle.
constexpr std::size_t kMaxSlots = 0xFFFF;

// Call with the mutex held, and drop the pointer before releasing it: a growing slots vector moves
// its elements. Handle 0x00020003 means slots[2] with generation 2.
Slot* Find(Table& t, GlobalHandle handle) {
    std::size_t index = (handle & 0xFFFFu);
    if (index == 0 || index > t.slots.size())
        return nullptr;
    Slot& s = t.slots[index - 1];
    if (!s.live || s.generation != (handle >> 16))
        return nullptr;
    return &s;
}

} // namespace

GlobalHandle GlobalAlloc(std::size_t bytes) {
    // A request for zero bytes still gets one real byte, so null means only that memory ran out;
    // the recorded size stays 0.
    void* data = std::calloc(bytes ? bytes : 1, 1);
    if (!data)
        return 0;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::size_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else if (t.slots.size() < kMaxSlots) {
        t.slots.emplace_back();
        index = t.slots.size() - 1;
    } else {
        std::free(data);
        return 0;
    }
    // The generation is left as the slot has it, since GlobalFree already advanced it. The first
    // block in a new table gets handle 0x00010001.
    Slot& s = t.slots[index];
    s.data = data;
    s.size = bytes;
    s.locks = 0;
    s.live = true;
    ++t.live;
    return (static_cast<GlobalHandle>(s.generation) << 16) | static_cast<GlobalHandle>(index + 1);
}

void* GlobalLock(GlobalHandle handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    if (!s)
        return nullptr;
    // While the count is above zero GlobalReAlloc refuses the block, so a resize cannot move it
    // under the caller's pointer.
    ++s->locks;
    return s->data;
}

bool GlobalUnlock(GlobalHandle handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    if (!s || s->locks == 0)
        return false;
    --s->locks;
    return true;
}

bool GlobalReAlloc(GlobalHandle handle, std::size_t bytes) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    if (!s || s->locks != 0)
        return false;
    // On failure realloc leaves the old block intact, so returning here keeps the slot valid.
    void* grown = std::realloc(s->data, bytes ? bytes : 1);
    if (!grown)
        return false;
    // realloc leaves added bytes unset; growing from 4 to 4000 clears bytes 4 to 3999.
    if (bytes > s->size)
        std::memset(static_cast<char*>(grown) + s->size, 0, bytes - s->size);
    s->data = grown;
    s->size = bytes;
    return true;
}

bool GlobalFree(GlobalHandle handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    if (!s)
        return false;
    std::free(s->data);
    s->data = nullptr;
    s->size = 0;
    s->locks = 0;
    s->live = false;
    // Wraps from 0xFFFF to 1, skipping 0, so the upper half of a handle is never zero.
    s->generation = static_cast<std::uint16_t>(s->generation == 0xFFFF ? 1 : s->generation + 1);
    t.freeSlots.push_back((handle & 0xFFFFu) - 1);
    --t.live;
    return true;
}

std::size_t GlobalSize(GlobalHandle handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    // A live block of zero bytes also gives 0.
    return s ? s->size : 0;
}

unsigned GlobalLockCount(GlobalHandle handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Slot* s = Find(t, handle);
    return s ? s->locks : 0;
}

std::size_t GlobalLiveBlocks() {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    return t.live;
}

} // namespace zlv
