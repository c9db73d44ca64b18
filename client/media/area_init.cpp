// Start-up hook of the media area: the player page's window classes and its frame commands.
#include "media/player.h"

void ZlvoInitArea_media() {
    zlvo::media::RegisterPlayerClasses();
    zlvo::media::RegisterPlayerFrameCommands();
}
