// The guide-text panes: a host's help text with a Close button that leads back to the service.
#include <QLabel>
#include <QPainter>

#include "community/chat_common.h"
#include "community/chat_guide.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/pane_placement.h"
#include "ui/picture_button.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// The section's banner: the page's department's, Chat & Mail when no department is chosen.
int SectionBanner(int code) {
    // Shows a help text under a department banner, with a Close button that sends the request
    // number given to the constructor. The banner is picked once, from the parent's page code, and
    // that code doubles as the bitmap number that paintEvent loads. The button and the CloseGuide
    // command both end in OnCommand, so there is one place that sends the request.
    return (code == code::ListingsArea || code == code::DepartmentsArea || code == code::ChatAndMailArea ||
            code == code::FunAndGamesArea)
               ? code
               : code::ChatAndMailArea;
}
} // namespace

GuidePane::GuidePane(int closeRequest, QWidget* parent)
    : ChatPane(parent), m_nCloseRequest(closeRequest), m_nBanner(SectionBanner(PanePlacementOf(parent).pageCode)) {
    const int side = PanePlacementOf(parent).sidePanelWidth;
    const int pw = parent ? parent->width() : 638;
    const int ph = parent ? parent->height() : 480;
    // With a side panel of 100 in a 638 by 480 parent, the pane is at 130, 8 and measures 452 by
    // 472. The children below are laid out from this size.
    setGeometry(side + 30, 8, std::max(0, pw - side - 86), std::max(0, ph - 8));
    const int w = width(), h = height();
    MakeLabel(ctl::Title, QRect(0, 0, std::max(0, w - 20), 40), QString(), Qt::AlignCenter, true);
    // Ends 70 pixels above the bottom, which leaves 30 pixels between the text and the 40-pixel
    // button.
    new ReadOnlyArea(ctl::Input, QRect(0, 120, w, std::max(0, h - 190)), true, this);
    auto* close = new PictureButton(ctl::Button1, 1449, 1450, QStringLiteral("&Close"), this);
    close->SetCaptionDrawn(true);
    close->setGeometry(6, h - 40, 73, 40);
    connect(close, &QAbstractButton::clicked, this, [this] { OnCommand(ChatControl::CloseGuide, {}); });
    LightColours(this);
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>()) e->setFont(Shared().hfSerif14);
    close->setFont(Shared().hfSans14);
}

std::intptr_t GuidePane::OnCommand(int id, const CmdArg&) {
    if (id == ChatControl::CloseGuide) SendRequest(static_cast<std::uint16_t>(m_nCloseRequest), 0, nullptr);
    return 0;
}

void GuidePane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage banner = LibraryImage(m_nBanner);
    painter.drawImage((width() - banner.width()) / 2, 48, banner);
    // Centred like the banner, 20 pixels above the top of the help text.
    DrawLibraryBitmap(painter, 1330, (width() - LibraryBitmapWidth(1330)) / 2, 100);
}

} // namespace zlvo::community
