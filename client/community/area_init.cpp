// Start-up hook of the community area: its window classes.
#include "community/remote_control.h"

void ZlvoInitArea_community() { zlvo::community::RegisterRemoteControlClass(); }
