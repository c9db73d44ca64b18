// Fuzz target: any text as a face vector through the face library, and as a face file through the
// session set-up requests that upload its text (the vector line is drawn as the client draws it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "routing/session_start.h"
#include "zlvface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)BITMAPFROMVECTOR(text.c_str());
    zlvo::routing::SessionStartInput input;
    input.userId = "fuzzer";
    input.faceFile = text;
    input.surveyPoint = -1;
    (void)zlvo::routing::SessionSetupRequests(input);
    const std::string firstLine = text.substr(0, text.find('\n'));
    (void)BITMAPFROMVECTOR(firstLine.c_str());
    return 0;
}
