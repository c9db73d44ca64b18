// The My Primetime Grid dialog: the channel list of the listing area with its stored selection.
#include "listings/grid_dialog.h"

#include <QKeyEvent>
#include <QPainter>

#include "guide/guide_lists.h"
#include "guide/guide_store.h"
#include "listings/grid_rules.h"
#include "listings/hit_lists.h"
#include "ui/bitmaps.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/resources.h"
#include "ui/settings.h"

namespace zlvo::listings {

namespace {
// Lets the user choose the channels of the grid from a multiple-selection list and saves the
// choice. The constructor fills the list with its stored selection, and later selection changes
// refresh the count line. Done, by button or Enter, saves the list and then its selection, and
// closes the dialog once both succeed. Cancel closes it without saving. RunMyGridDialog reports to
// its caller which of the two happened.
constexpr int kDoneButton = 4000, kCancelButton = 4001, kCount = 1601, kList = 2129;
const QColor kDarkRed(153, 0, 0);

QLabel* Text(QWidget* parent, int id, const QRect& place, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // An id of 0 means a label that no code needs to find later.
    if (id) SetControlId(label, id);
    label->setGeometry(place);
    // The height decides on wrapping: the 40 pixel instructions may take two lines, the 20 pixel
    // count stays on one.
    label->setWordWrap(place.height() > 24);
    label->setFont(font);
    // Lets the bitmap drawn in paintEvent show behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kDarkRed);
    label->setPalette(pal);
    return label;
}
} // namespace

MyGridDialog::MyGridDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EDITMYGRIDDLG"));
    setWindowTitle(QStringLiteral("My Primetime Grid"));
    setFixedSize(480, 360);
    const SharedResources& r = Shared();
    Text(this, 0, QRect(24, 16, 432, 26), QStringLiteral("Channels for My Primetime Grid"), r.hfSans16Bold);
    Text(this, 0, QRect(24, 44, 300, 40),
         QStringLiteral("Choose the channels your grid shows. Click once to select, again to deselect."), r.hfSans14);
    m_count = Text(this, kCount, QRect(24, 88, 300, 20), QString(), r.hfSans14);

    m_list = new QListWidget(this);
    SetControlId(m_list, kList);
    m_list->setGeometry(24, 112, 300, 226);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setAccessibleName(QStringLiteral("Channels for the grid"));
    m_list->setFont(r.hfSans14);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The short names are the items (what is saved); each is drawn as its channel's listings line.
    m_markup = new QListWidget(this);
    m_markup->hide();
    for (const auto& row : guide::ChannelTable(settings::GetInt("MyListingArea", 0)))
        m_markup->addItem(guide::FromGuideText(row.markup));
    guide::FillGuideList(m_list, 5, true);
    // Runs after the list is filled, so that each item carries its own row number.
    for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setData(Qt::UserRole, i);
    m_list->setItemDelegate(new ListingsLineDelegate(m_markup, m_list));
    // Connected after the filling, so restoring the stored selection does not recount at each
    // item; the call to UpdateCount below sets the first count.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateCount(); });

    auto* done = new PictureButton(kDoneButton, 1501, 1505, QStringLiteral("Done"), this);
    auto* cancel = new PictureButton(kCancelButton, 1502, 1506, QStringLiteral("Cancel"), this);
    done->move(360, 112);
    cancel->move(360, 112 + done->height() + 10);
    connect(done, &QAbstractButton::clicked, this, [this] { Done(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    UpdateCount();
    m_list->setFocus();
}

void MyGridDialog::UpdateCount() {
    int selected = 0;
    // Counts afresh from the items, so the number cannot drift from what the list shows.
    for (int i = 0; i < m_list->count(); ++i) selected += m_list->item(i)->isSelected() ? 1 : 0;
    m_count->setText(QString::fromLatin1(ChannelCountText(selected).c_str()));
}

void MyGridDialog::Done() {
    // Done stays enabled over 20: the grid shows whatever is saved.
    if (guide::SaveGuideList(this, m_list, 5) && guide::SaveGuideSelection(this, m_list, 5)) accept();
}

void MyGridDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1509, 0, 0);
}

void MyGridDialog::keyPressEvent(QKeyEvent* event) {
    // Enter is handled here and not passed on, so QDialog's own default-button handling does not
    // run as well. Escape still reaches QDialog and cancels.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Done();
        return;
    }
    QDialog::keyPressEvent(event);
}

int RunMyGridDialog(QWidget* owner) {
    MyGridDialog dialog(owner);
    // Since Done is what accepts the dialog, 1 means both saves succeeded; closing it another way
    // gives 0.
    return RunModal(&dialog) == QDialog::Accepted ? 1 : 0;
}

} // namespace zlvo::listings
