// The seven service page windows: the cover page, the four department pages, the blank page and
// the TV page, and the registration of their window classes.
#pragma once

#include <QString>
#include <QWidget>

#include "pages/page_base.h"

struct VidMenuFrame;

namespace zlvo::pages {

// "vexaCoverPage" (COVERPAGEPROC): four featured buttons, five tabs and the remote control,
// filled from the host's main menu frame.
class CoverPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverPage)
public:
    CoverPage(const VidMenuFrame* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QWidget* RemoteControl() const { return m_remote; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_remote = nullptr;
};

// "vexaListings", "vexaDepartments", "vexaChatNMail", "vexaFunNGames" (LISTINGSPROC ...): twelve
// rows, four featured entries, five bottom buttons and five tabs, filled from a menu frame.
class DepartmentPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DepartmentPage)
public:
    DepartmentPage(int department, const VidMenuFrame* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Department() const { return m_nDepartment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nDepartment;
};

// "vexaBlankPage" (BLANKPAGEPROC): the background of search and listing panes with the tabs of
// the department its variant names (3147 to 3150; other values: no tabs).
class BlankPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlankPage)
public:
    BlankPage(int variant, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Variant() const { return m_nVariant; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nVariant;
};

// "vexaTVPage" (TVPAGEPROC): the background of the community panes with a row of push buttons.
class TvPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TvPage)
public:
    explicit TvPage(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Row() const { return m_nRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ReplaceRow(int row);
    void ButtonClick(int id);
    void ModeCommand(int id);
    QWidget* OwnButton(int id) const;
    void ShowButton(int id, bool show);
    int m_nRow = 0;
};

// fSpeakerButtons: set by 3130 and 3131 for the rest of the program's run.
bool SpeakerButtons();
void SetSpeakerButtonsForTesting(bool on);
// The send buffer the TV page's buttons read the panes' fields into (2048 with the terminator).
const char* SendBuffer();

// Registers the seven page classes. False when one cannot be registered.
bool RegisterPageClasses();

} // namespace zlvo::pages
