// The three guide-text panes of chat and mail.
#pragma once

#include "community/chat_common.h"

namespace zlvo::community {

// "vexaGuideClass", "vexaGuide1ChatClass", "vexaGuideMailClass" (GUIDEPROC, GUIDE1CHATPROC,
// GUIDEMAILPROC): a help text with a Close button that sends the member's request.
class GuidePane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuidePane)
public:
    // `closeRequest`: ReqRepeatReset general guide, ReqEnterChat chat guide, ReqEnterMail mail guide.
    GuidePane(int closeRequest, QWidget* parent);
    // ChatControl::CloseGuide (or the Close button) sends the close request; PaneClose closes.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int CloseRequest() const { return m_nCloseRequest; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nCloseRequest;
    int m_nBanner; // the bitmap of the page's department
};

} // namespace zlvo::community
