// The call recorder: the line's bytes both ways, the phases and the user's call commands and
// requests of this client, written to a call recording as they happen, passwords masked.
#pragma once

#include <string>

namespace zlvo::replay {

// Starts writing every call from now on to `path` (replacing the file). False with `error` when
// the file cannot be created or a replay runs. `oneCall`: the recording ends by itself once the
// call that runs now, or else the next one, has ended (its line closed).
bool StartRecording(const std::string& path, std::string& error, bool oneCall = false);
void StopRecording();
bool IsRecording();
std::string RecordingPath();
// Of the commands the frame runs, the user's call commands (dial, logoff, the menu's keywords) go
// into the recording for a replay to give again.
void NoteUserCommand(int id);
// A setting that holds a password (kept in the credential store, recorded as '*' only).
bool IsPasswordKey(std::string key);

} // namespace zlvo::replay
