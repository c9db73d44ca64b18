// Fuzz target: any bytes as the offline mail's "outbox.msg" (records read, listed, edited, removed)
// and as the profile file holding the address book.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "community/address_book_file.h"
#include "community/outbox_file.h"
#include "zlv/atomic_file.h"

// The same bytes are tried twice in one directory that is kept for the life of the process: first
// as the outbox, then as the address book's file. Each half reads what the bytes hold before
// editing it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // mkdtemp writes the final name over the X's, so the template must be a writable array.
    static const std::string dir = [] {
        char templ[] = "/tmp/zlv_fuzz_mail_XXXXXX";
        return std::string(::mkdtemp(templ) ? templ : "/tmp");
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zlvo::community::OutboxFile outbox(dir);
    zlv::WriteFileAtomic(outbox.Path(), bytes);
    const auto records = outbox.Records();
    for (const std::string& line : records) {
        (void)zlvo::community::ParseOutboxRecord(line);
        (void)zlvo::community::OutboxListLine(line);
    }
    if (!records.empty()) {
        // Half the count is a valid index for any non-empty list: 1 record gives 0, 5 give 2.
        outbox.ReplaceBody(records.size() / 2, "New body~~second line");
        outbox.Remove(0);
    }
    outbox.Append("friend", "Hello");

    const std::string book = dir + "/zlvo.ini";
    zlv::WriteFileAtomic(book, bytes);
    zlvo::community::AddressBook addresses(book);
    for (const std::string& name : addresses.Names()) addresses.Remove(name);
    // substr shortens the count to what is there, so an empty input adds an empty name.
    addresses.Add(bytes.substr(0, 12));
    return 0;
}
