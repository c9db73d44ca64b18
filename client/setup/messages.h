// Message boxes of the setup dialogs, with a hook through which tests answer them.
#pragma once

#include <functional>

#include "notice.h"

class QWidget;

namespace zlvo::setup {

enum class Buttons { Ok, YesNo };

// Shows `notice` over `parent` (beeping first when it says so). Returns true for OK or Yes.
bool ShowNotice(QWidget* parent, const Notice& notice, Buttons buttons = Buttons::Ok);
void ShowNotices(QWidget* parent, const Notices& notices);

// While set, every message goes to `hook` instead of a message box; its result is the answer.
using MessageHook = std::function<bool(const Notice& notice, Buttons buttons)>;
void SetMessageHook(MessageHook hook);

// The owner of messages that have none of their own (see SetMessageParent in setup.h).
QWidget* MessageParent();

// Routes the one-time "no credential store" notice to a message box over MessageParent(), unless
// a handler is already installed.
void InstallStoreNotice();

} // namespace zlvo::setup
