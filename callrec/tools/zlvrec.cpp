// zlvrec: checks a call recording and lists its events, or writes its host stream as a .vdt file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "callrec.h"

// Exit codes: 2 for a wrong command line, 1 when the recording cannot be read or the output cannot
// be written, 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "check") != 0 &&
                     !(std::strcmp(argv[1], "vdt") == 0 && argc == 4))) {
        std::fprintf(stderr, "Usage: zlvrec list|check RECORDING\n       zlvrec vdt RECORDING OUT.vdt\n");
        return 2;
    }
    std::string error;
    const auto r = callrec::ReadFile(argv[2], error);
    if (!r) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Handled before the summary line, so the export prints nothing when it succeeds.
    if (std::strcmp(argv[1], "vdt") == 0) {
        const std::string stream = callrec::VideotexStream(*r);
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
        // Closed before the test, so that a failure while the last buffered bytes are flushed is
        // seen too.
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s cannot be written.\n", argv[3]);
            return 1;
        }
        return 0;
    }
    std::printf("%s recording by \"%s\", %zu events\n", r->header.side == callrec::Side::Host ? "Host" : "Client",
                r->header.program.c_str(), r->events.size());
    // ReadFile has already refused a damaged file, so getting here is the whole check.
    if (std::strcmp(argv[1], "check") == 0) return 0;
    std::size_t n = 0;
    for (const callrec::Event& e : r->events) {
        // A command's value packs an id and a number, which CommandId and CommandNumber take
        // apart.
        if (e.kind == callrec::Kind::Command) { // id (number)
            std::printf("%5zu %10.3f p%u C%s %d (%lld) \"%s\"\n", ++n, static_cast<double>(e.time_us) / 1e6, e.phase,
                        e.masked ? "*" : "", callrec::CommandId(e.value),
                        static_cast<long long>(callrec::CommandNumber(e.value)), callrec::Printable(e.bytes, 120).c_str());
            continue;
        }
        // The kind prints as its own character code and the time in seconds: 1500000 microseconds
        // shows as 1.500. Counting starts at 1.
        std::printf("%5zu %10.3f p%u %c%s%s %lld \"%s\"\n", ++n, static_cast<double>(e.time_us) / 1e6, e.phase,
                    static_cast<char>(e.kind), e.masked ? "*" : "", e.hostCaused ? "h" : "", static_cast<long long>(e.value),
                    callrec::Printable(e.bytes, 120).c_str());
    }
    return 0;
}
