// Fuzz target for the connection-setup files: ZLVO.PRF records, MODEM.DAT and ZLVO.FBK texts, and
// the strings composed from what they hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modem_db.h"
#include "phone_book.h"
#include "profile_db.h"

using namespace zlvo::setup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Notices notices;
    switch (data[0] % 3) {
    case 0: {
        // Profile database: a 4874-byte file built from the input, repeated to size.
        std::string bytes(kProfileFileSize, '\0');
        for (std::size_t i = 0; i < bytes.size() && !text.empty(); ++i) bytes[i] = text[i % text.size()];
        if (size > 2 && (data[1] & 1)) {  // a plausible header so the records get read
            bytes[4] = static_cast<char>(data[1] % 17), bytes[5] = 0;
            bytes[6] = bytes[7] = '\xff';
            bytes[8] = 16, bytes[9] = 0;
        }
        ProfileDatabase db;
        if (!db.Parse(bytes, nullptr)) break;
        for (int i = 0; i < db.nSetups(); ++i) {
            const SetupRecord r = db.Record(i);
            db.PutRecord(i, r);
            if (!(db.Record(i) == r)) std::abort();  // a stored setup reads back as written
            std::string init;
            ComposeModemInit(r, init);
            if (init.size() > 40) std::abort();
            if (ComposeDialPrefix(r).size() > 20) std::abort();
        }
        if (db.nSetups() > 0) db.Remove(0);
        break;
    }
    case 1:
        if (const auto table = ParseModemTable(text, notices)) {
            for (const ModemEntry& m : *table)
                if (m.name.size() > 40 || m.init.size() > 40 || m.reset.size() > 40) std::abort();
            if (table->size() > 100) std::abort();
        }
        break;
    case 2: {
        const PhoneBook book = ParsePhoneBook(text, notices);
        if (book.networks.size() > 8) std::abort();
        for (const AccessNumber& n : book.numbers) {
            if (n.szState.size() > 2 || n.szCity.size() > 25 || n.szBookNumber.size() > 25) std::abort();
            const std::string line = BookLine(n, n.nKey % 10);
            NumberToDial(NumberOfLine(line), IsLongDistance("212", n.szBookNumber));
        }
        break;
    }
    }
    return 0;
}
