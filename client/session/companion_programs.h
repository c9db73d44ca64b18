// The companion programs the client starts: the face composer and the crossword game.
#pragma once

#include <QString>


namespace zlvo {

// --- Companion programs --------------------------------------------------------------------------
// The face composer on "<UserID>.fce"; when `copyActive` and the file is missing, "active.fce" is
// copied to it first. A screen name that is not letters and digits only starts nothing (it would
// name another file). Returns false when nothing was started; `error` says why.
bool StartFaceComposer(bool copyActive, QString* error);
// The crossword program with the frame's identifier, and an optional puzzle file; the frame's
// socket for the game's commands is opened first (session/companion_link.h). Both programs are
// found beside the client's own program, else on the search path.
bool StartCrossword(unsigned long frameId, const QString& puzzleFile, QString* error);
// The program names ("mugra", "zlvcp"), settable for tests.
void SetCompanionPrograms(const QString& faceComposer, const QString& crossword);

} // namespace zlvo
