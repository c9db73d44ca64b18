// Start-up hook of the replay area: Help > "Record this call..." and "Stop Recording".
#include "replay/record_menu.h"

void ZlvoInitArea_replay() { zlvo::replay::RegisterRecordCommands(); }
