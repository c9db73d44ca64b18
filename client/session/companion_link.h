// The companion programs: where they are found, and the local socket on which the crossword program
// sends commands back to the frame.
#pragma once

#include <QByteArray>
#include <QString>

namespace zlvo {

// The program to start for `name`: the file of that name beside the client's own program when there
// is one (the build tree's bin folder, an install's bin folder), else `name` for the search path.
// Names with a slash are kept as they are.
QString CompanionProgramPath(const QString& name);

// The socket's name for a frame identifier (the crossword program derives the same name from the
// identifier after "/magic").
QString CompanionSocketName(unsigned long frameId);
// Listens on that socket, once per identifier, for this user only. False with `error` when the
// socket cannot be opened (the game then runs without its commands back).
bool ListenForCompanions(unsigned long frameId, QString* error);
// Carries out one command line: "3181 1" posts the frame command 3181 with value 1 (start the game
// again); "clip PATH" opens an item of the clips folder as the clip library does (a path outside that
// folder, a missing file or another kind of file is refused). False for a refused line.
bool RunCompanionCommand(const QByteArray& line);

} // namespace zlvo
