// The sign-on panel and the panels it opens: preferences, listing area and the rules.
#pragma once

#include <QPointer>
#include <QString>

#include "session/dialogs.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zlvo {

// --- Sign-on panel (SIGNON_DLG) -------------------------------------------------------------------
// The sign-on panel's picture buttons.
namespace SignOnButton {
enum : int {
    BetaSurvey = 4000,
    Preferences = 4001,
    MailManager = 4002,
    Crosswords = 4003,
    Help = 4004,
    Communications = 4005,
    Connect = 4006,
};
}
class SignOnDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignOnDialog)
public:
    SignOnDialog(QObject* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Reads the location and screen name again (after setup changed them).
    void Refresh();

private:
    QPointer<QObject> m_frame;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_screenName = nullptr;
};

// --- Preferences (PREFERENCES_DLG), modal -----------------------------------------------------------
// The preferences panel's picture buttons.
namespace PreferencesButton {
enum : int { MyGuide = 4000, MyGrid = 4001, MyProfile = 4002, ListingArea = 4003 };
}
class PreferencesDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesDialog)
public:
    PreferencesDialog(QObject* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    QPointer<QObject> m_frame;
};

// --- Listing area (MYLOCALAREA), modal --------------------------------------------------------------
class ListingAreaDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingAreaDialog)
public:
    explicit ListingAreaDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QListWidget* List() const { return m_list; }

protected:
    bool AllowEscape() const override { return true; }

private:
    QListWidget* m_list = nullptr;
};

// --- Rules (FIRSTTIMEMESSAGE), modal --------------------------------------------------------------
class RulesDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RulesDialog)
public:
    explicit RulesDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString RulesText() const;
    QCheckBox* DisableBox() const { return m_disable; }

private:
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_disable = nullptr;
};

} // namespace zlvo
