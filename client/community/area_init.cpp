// Start-up hook of the community area: its window classes and the Mail Manager command.
#include "community/chat_common.h"
#include "community/mail_panes.h"
#include "community/outbox_dialog.h"
#include "community/remote_control.h"

void ZlvoInitArea_community() {
    zlvo::community::RegisterRemoteControlClass();
    zlvo::community::RegisterMailManager();
    zlvo::community::RegisterChatClasses();
    zlvo::community::RegisterMailClasses();
}
