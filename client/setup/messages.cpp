// Message boxes of the setup dialogs.
#include "messages.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

#include "credentials.h"
#include "setup.h"
#include "ui/message_box.h"
#include "zlv/profile.h"

namespace zlvo::setup {
namespace {

// Set once the user has been told that no password store runs.
constexpr const char* kStoreNoticeShownKey = "PasswordStoreNoticeShown";

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

QPointer<QWidget>& Parent() {
    static QPointer<QWidget> parent;
    return parent;
}

MsgIcon BoxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information: return MsgIcon::Information;
    case Icon::Warning: return MsgIcon::Warning;
    case Icon::Question: return MsgIcon::Question;
    case Icon::Error: return MsgIcon::Error;
    }
    return MsgIcon::None;
}

} // namespace

bool ShowNotice(QWidget* parent, const Notice& notice, Buttons buttons) {
    if (Hook()) return Hook()(notice, buttons);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No widgets to show a box with (a tool or a test without a GUI): say it on stderr.
        std::fprintf(stderr, "zlvo: %s: %s\n", notice.caption.c_str(), notice.text.c_str());
        return buttons == Buttons::Ok;
    }
    if (notice.beep) QApplication::beep();
    // The client's one message-box routine, so the client's own test hooks answer these too.
    const int pressed = ShowMessage(parent, QString::fromStdString(notice.text), QString::fromStdString(notice.caption),
                                    BoxIcon(notice.icon), buttons == Buttons::YesNo ? MsgButtons::YesNo : MsgButtons::Ok);
    return pressed == (buttons == Buttons::YesNo ? kIdYes : kIdOk);
}

void ShowNotices(QWidget* parent, const Notices& notices) {
    for (const Notice& n : notices) ShowNotice(parent, n);
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

QWidget* MessageParent() { return Parent().data(); }

void SetMessageParent(QWidget* parent) { Parent() = parent; }

std::string PasswordStoreNoticeText() {
    const std::string reason = credentials::UnavailableReason();
    return std::string(credentials::kStoreMissingText) + "\n\nReason: " + reason + ".";
}

void InstallStoreNotice() {
    if (credentials::HasUnavailableHandler()) return;
    credentials::SetUnavailableHandler([](const std::string& text) {
        if (text != credentials::kStoreMissingText) {
            ShowNotice(MessageParent(), Notice{text, "Warning", Icon::Warning, false});
            return;
        }
        // The missing store once for good, not at every start: the About box keeps saying it.
        if (zlv::profile::GetUserInt(kSettingsSection, kStoreNoticeShownKey, 0) != 0) return;
        zlv::profile::WriteUserString(kSettingsSection, kStoreNoticeShownKey, "1");
        ShowNotice(MessageParent(), Notice{PasswordStoreNoticeText(), "Warning", Icon::Warning, false});
    });
}

std::string PasswordStoreStatus() {
    if (credentials::StoreAvailable())
        return "Passwords are kept in the desktop's password store (Secret Service).";
    return PasswordStoreNoticeText();
}

} // namespace zlvo::setup
