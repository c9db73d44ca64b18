// Shared pieces of the clip library dialogs: colours, texts, message boxes, the open-file dialog,
// modal runs and the command sent to the owner, with hooks that let tests stand in for the user.
#pragma once

#include <functional>
#include <string>

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace scrapbin {

// 8-bit texts of the profile file shown in and read from widgets (Latin-1).
QString FromText(const std::string& text);
std::string ToText(const QString& text);

// Light yellow background, dark red static texts, white lists; and centring on the screen.
void ApplyDialogLook(QDialog* dialog);
void CentreOnScreen(QWidget* window);

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);
using MessageHook = std::function<QMessageBox::StandardButton(const QString& text, const QString& caption)>;
void SetMessageHook(MessageHook hook);

// The open-file dialog of Add Item; an empty path when cancelled.
QString ChooseClipFile(QWidget* parent);
using OpenFileHook = std::function<QString(const QString& caption, const QString& directory, const QString& filters)>;
void SetOpenFileHook(OpenFileHook hook);

// Runs a nested dialog modally and returns its result.
int RunModal(QDialog& dialog);
using ModalHook = std::function<int(QDialog& dialog)>;
void SetModalHook(ModalHook hook);

// Sends the owner window the command `id` with the text `text` (valid only during the call): a
// direct call of the owner's invokable `command(int id, quintptr param)`, the text's address in
// `param`. Returns false when the owner is null or has no such method.
bool SendOwnerCommand(QWidget* owner, int id, const char* text);

} // namespace scrapbin
