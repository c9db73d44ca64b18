// The telephone book dialog: the access numbers of one network at one speed, and the long-distance "1".
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "messages.h"
#include "phone_book_dialog.h"
#include "text_rules.h"

namespace zlvo::setup {

// Lets the user pick one access number and stores it in the caller's record. The constructor fills
// the list once, from the record's network and speed, and the dialog then runs modally. OK and a
// double click both end in accept, which works out whether the number is long distance and writes
// the record; any other way out leaves the record as it was.
bool BrowsePhoneBook(SetupRecord& record, const PhoneBook& book, const std::string& areaCodeField, QWidget* parent) {
    PhoneBookDialog dialog(record, book, areaCodeField, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The record is kept by reference and must outlive the dialog. The book is read only during
// construction, and the area code and speed are copied.
PhoneBookDialog::PhoneBookDialog(SetupRecord& record, const PhoneBook& book, const std::string& areaCodeField,
                                 QWidget* parent)
    : QDialog(parent), m_record(record), m_areaCode(areaCodeField), m_speed(record.nSpeed) {
    // A network index outside the book gives an empty name in the title instead of reading past
    // the list.
    const std::string network =
        record.nNetwork >= 0 && record.nNetwork < static_cast<int>(book.networks.size()) ? book.networks[static_cast<std::size_t>(record.nNetwork)] : "";
    setWindowTitle(QString::fromStdString(network + " - " + BookSpeedName(m_speed) + " Telephone Numbers"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setHeaderLabels({QStringLiteral("State"), QStringLiteral("City"), QStringLiteral("Number"), QStringLiteral("Speed")});
    m_list->setRootIsDecorated(false);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumWidth(480);
    // Rows keep the order of NumbersFor, and accept stores the row index in nBookLine. Sorting the
    // list would break the link between that index and the entries of the book.
    for (const AccessNumber& n : NumbersFor(book, record.nNetwork, m_speed))
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(n.szState), QString::fromStdString(n.szCity),
                                                                QString::fromStdString(n.szBookNumber),
                                                                QString::fromLatin1(BookSpeedName(m_speed))}));
    // With the first row selected, OK works without a click.
    if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PhoneBookDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PhoneBookDialog::reject);
    // Connected to the override, so a double click goes through the same checks as OK.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &PhoneBookDialog::accept);
}

PhoneBookDialog::~PhoneBookDialog() = default;
QTreeWidget* PhoneBookDialog::List() const { return m_list; }

void PhoneBookDialog::accept() {
    QTreeWidgetItem* item = m_list->currentItem();
    const int line = item ? m_list->indexOfTopLevelItem(item) : -1;
    const std::string number = item ? item->text(2).toStdString() : std::string();
    // Covers an empty list as well as a number too short to use. The dialog closes as rejected, so
    // BrowsePhoneBook returns false and the record is unchanged.
    if (number.size() < 3) {
        done(QDialog::Rejected);
        return;
    }
    bool longDistance = false;
    const std::string area = StripBlanks(m_areaCode);
    // Without an area code IsLongDistance would compare the number's code with an empty text and
    // call it long distance, so the user is asked instead.
    if (area.empty())
        longDistance = ShowNotice(this, {"Is this number long distance?", "Missing Field", Icon::Question, true}, Buttons::YesNo);
    else
        longDistance = IsLongDistance(area, number);
    // The record is written only here, once the answer is known.
    m_record.nBookLine = line;
    m_record.szPhoneShown = NumberToDial(number, longDistance);
    // The base class call closes the dialog; an unqualified accept() would call this method again.
    QDialog::accept();
}

} // namespace zlvo::setup
