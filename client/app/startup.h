// Start-up of the client: the installed data folder, the user's working directory seeded from it,
// the libraries loaded by name, the shared resources, the window classes, and the frame.
#pragma once

#include <QString>

namespace zlvo {

// The installed data folder: <exe>/../../data in the build tree, else <exe>/../share/zelvo/data.
// Empty when neither exists.
QString InstalledDataDir();
// Creates the user's data directory, copies into it what it lacks from `dataDir` (never replacing
// the user's files), and makes it the current directory. False when it cannot be created or entered.
bool EnterWorkingDirectory(const QString& dataDir, QString* error);

// Steps 3 to 9 of the start-up: the face and bitmap libraries, the palette, fonts and brushes, the
// window classes of the shell and of every area. False when a class cannot be registered.
bool StartShell();
// Step 15: sounds off, libraries freed, shared resources released.
void StopShell();

} // namespace zlvo
