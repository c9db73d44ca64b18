// Message boxes and modal dialogs of the client, through one place so that tests can answer them.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>

namespace zlvo {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo };
// Results: 1 OK, 2 Cancel, 6 Yes, 7 No (the numbers of the platform's buttons).
enum : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Shows a message box owned by `owner`; returns the button pressed.
int ShowMessage(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
                MsgButtons buttons = MsgButtons::Ok);
// Runs a modal dialog; returns its result.
int RunModal(QDialog* dialog);

// Test hooks: when set, they answer instead of showing anything.
struct ShownMessage {
    QString text, caption;
    MsgIcon icon;
    MsgButtons buttons;
};
using MessageHook = std::function<int(const ShownMessage& message)>;
using ModalHook = std::function<int(QDialog* dialog)>;
void SetMessageHook(MessageHook hook);
void SetModalHook(ModalHook hook);

} // namespace zlvo
