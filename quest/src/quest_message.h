// Message boxes of the questionnaire, with a hook that lets tests answer them.
#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quest {

// Shows a message box (icon and buttons as QMessageBox takes them) and returns the button pressed.
QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

// While set, ShowMessage calls the hook instead of showing a box.
using MessageHook = std::function<QMessageBox::StandardButton(const QString& text, const QString& caption,
                                                              QMessageBox::Icon icon)>;
void SetMessageHook(MessageHook hook);

} // namespace quest
