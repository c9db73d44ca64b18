// Queued uploads: the uploads the client stores at session set-up and the host dialogue that sends
// them. Storing is done by the request encoder; running them is not filled in yet, so the hooks
// below report that no upload applies and leave the marker rows to their page actions.
#include "state.h"

namespace vp {

void RunQueuedUploads(int level) { (void)level; }

void UploadStep(std::uint8_t c) { (void)c; }

bool UploadOnHome() { return false; }

bool UploadOnUserListEnd() { return false; }

bool UploadOnMailWrite() { return false; }

bool UploadOnMailProfile() { return false; }

void UploadOnLongTextSent(bool bFinalAck) { (void)bFinalAck; }

void UploadOnFaceMarker() {}

void CloseUploadFile() {
    if (g.fileAnswer) {
        std::fclose(g.fileAnswer);
        g.fileAnswer = nullptr;
    }
}

} // namespace vp
