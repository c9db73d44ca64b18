// The session's dialog base (numeric commands, buttons that send their ids) and its notices and
// error dialogs.
#pragma once

#include <QDialog>
#include <QString>

#include "ui/command.h"

class QAbstractButton;

namespace zlvo {

// A dialog that takes numeric commands; its buttons send their control id to OnCommand.
class CommandDialog : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    explicit CommandDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

protected:
    // Wires a button so that a click sends its control id.
    void Wire(QAbstractButton* button);
    // Escape does nothing unless a dialog says otherwise (the templates have no cancel key).
    void keyPressEvent(QKeyEvent* event) override;
    virtual bool AllowEscape() const { return false; }
};

// --- Notices and error dialogs -------------------------------------------------------------------
// The status code under an error dialog's text.
inline constexpr int kInfoStatusCode = 2341;
// SENDSURVEYDLG / SENDOFFLINEMAILDLG: modeless, centred. `survey` picks the survey notice.
QDialog* CreateUploadNotice(bool survey, QWidget* parent);
// NETWORKNOTWORKINGDLG, INVALIDACCOUNTDLG (with the status code text), NOTWORKINGDLG, ABOUTDLG:
// modal, centred, captioned with the application name.
enum class InfoDialog { NetworkError, InvalidAccount, UnderConstruction, About };
QDialog* CreateInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent);
int RunInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent);

// The texts.
inline constexpr const char* kUnderConstructionText = "This Area is Currently Under Construction";
inline constexpr const char* kNoSetupConnect =
    "You must configure Communications Setup before you can connect to Zelvo Online";
inline constexpr const char* kNoSetupPreferences =
    "You must configure Communications Setup before you can define your preferences";

} // namespace zlvo
