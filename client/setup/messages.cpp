// Message boxes of the setup dialogs.
#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

#include "credentials.h"
#include "setup.h"

namespace zlvo::setup {
namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

QPointer<QWidget>& Parent() {
    static QPointer<QWidget> parent;
    return parent;
}

QMessageBox::Icon BoxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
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
    QMessageBox box(BoxIcon(notice.icon), QString::fromStdString(notice.caption), QString::fromStdString(notice.text),
                    buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == (buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
}

void ShowNotices(QWidget* parent, const Notices& notices) {
    for (const Notice& n : notices) ShowNotice(parent, n);
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

QWidget* MessageParent() { return Parent().data(); }

void SetMessageParent(QWidget* parent) { Parent() = parent; }

void InstallStoreNotice() {
    if (credentials::HasUnavailableHandler()) return;
    credentials::SetUnavailableHandler([](const std::string& text) {
        ShowNotice(MessageParent(), Notice{text, "Warning", Icon::Warning, false});
    });
}

} // namespace zlvo::setup
