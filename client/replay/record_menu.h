// Help > "Record this call..." and "Stop Recording": the frame commands that start a recording of
// the current or next call in a file the user chooses, and stop it.
#pragma once

#include <QString>
#include <functional>

namespace zlvo::replay {

// Registers the two frame commands and tells the Help menu which recording runs.
void RegisterRecordCommands();
// Tests answer the save-file dialog: the hook gets the suggested path and returns the chosen one,
// empty for Cancel. Null: the dialog again.
void SetRecordPathHookForTesting(std::function<QString(const QString& suggested)> hook);

} // namespace zlvo::replay
