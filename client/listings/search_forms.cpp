// The search forms of the blank page.
#include "listings/search_forms.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "listings/cal_search.h"
#include "listings/horoscope_chooser.h"
#include "listings/listings_rules.h"
#include "listings/listings_search.h"
#include "pages/area_keyword.h"
#include "pages/page_base.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/dib_util.h"
#include "ui/focus_ring.h"
#include "ui/pane_placement.h"
#include "ui/picture_button.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::listings {

namespace {
// Empty means the system clock. The forms get the time through Now(), so setting this moves all
// their dates together.
std::function<std::time_t()> g_clock;

std::string Latin1(const QString& s) { return s.toLatin1().toStdString(); }
QString FromLatin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }

// A form's field as text: an edit's text or a drop-down's current text.
std::string FieldText(const QWidget* w) {
    // A null widget passes both casts as null and gives an empty text, so the result of
    // FindControl can be handed in unchecked.
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return Latin1(edit->text());
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return Latin1(combo->currentText());
    return {};
}

// A drop-down keeps "no choice" until the user makes one: the host's lines arriving do not make
// the first of them current (a search would otherwise be narrowed to it unasked), and Delete or
// Backspace on a drop-down list takes a choice back, so that the field goes empty again.
class ChoiceKeeper final : public QObject {
public:
    // Being a child of the combo, the keeper is deleted with it and its plain pointer stays valid.
    // It listens to the model the combo has at this moment, so a model set later would go
    // unwatched.
    explicit ChoiceKeeper(QComboBox* combo) : QObject(combo), m_combo(combo) {
        combo->installEventFilter(this);
        QAbstractItemModel* model = combo->model();
        // Qt makes the first row of an empty combo current during the insertion. This flag lets
        // the index handler tell that change from one made by the user.
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { m_bAdding = true; });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
            m_bAdding = false;
            if (!m_bChosen && m_combo->currentIndex() >= 0) {
                // Signals are blocked so that taking back Qt's own selection is not reported to
                // anyone as a change of choice.
                const QSignalBlocker block(m_combo);
                m_combo->setCurrentIndex(-1);
            }
        });
        // An index of -1 outside an insertion clears the mark again, so lines that arrive
        // afterwards leave the field empty as at the start.
        connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_bAdding) m_bChosen = index >= 0;
        });
        // Typing counts as a choice too, so that lines arriving later do not set the index back to
        // -1. textEdited reports the user's typing only, not texts set by the program.
        if (combo->isEditable() && combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { m_bChosen = true; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An editable combo is left out, because there the two keys have to reach the text being
        // typed.
        if (watched == m_combo && event->type() == QEvent::KeyPress && !m_combo->isEditable()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                // Signals are not blocked here, so the index handler runs and clears m_bChosen.
                m_combo->setCurrentIndex(-1);
                return true;
            }
        }
        return false;
    }

private:
    QComboBox* m_combo;
    bool m_bAdding = false;
    bool m_bChosen = false;
};

QComboBox* MakeDropDown(QWidget* parent, int id, const QRect& geometry, const std::vector<std::string>& items,
                        bool editable = false) {
    auto* combo = new QComboBox(parent);
    if (editable) {
        combo->setEditable(true);
        // Without this, Return in the edit would add the typed text to the list of choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    SetControlId(combo, id);
    combo->setGeometry(geometry);
    // The items go in before the keeper exists, so Qt makes the first one current; the reset on
    // the next line is needed for that.
    for (const std::string& item : items) combo->addItem(FromLatin1(item));
    combo->setCurrentIndex(-1); // nothing chosen: the field goes as an empty text
    combo->setMaxVisibleItems(12);
    // No pointer has to be kept: the combo owns the keeper.
    new ChoiceKeeper(combo);
    return combo;
}

QLineEdit* MakeEdit(QWidget* parent, int id, const QRect& geometry, int maxLength) {
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, id);
    edit->setGeometry(geometry);
    edit->setMaxLength(maxLength);
    return edit;
}

// Going to a keyword: the listing-area keywords are completed by the area routine, the others
// sent as they are.
void GoTo(const std::string& keyword) { pages::SendServiceCommand(keyword.c_str()); }
} // namespace

// Also gives the hit lists their height. A page of 480, assumed when there is none, gives 430; one
// of 600 gives 550; one of 440 gives 424, since the 430 is limited to the page less 16.
int PaneHeight(const QWidget* page) {
    const int pageHeight = page ? page->height() : 480;
    return std::max(pageHeight - 50, std::min(430, pageHeight - 16));
}

// An empty function brings the system clock back.
void SetClockForTesting(std::function<std::time_t()> clock) { g_clock = std::move(clock); }
std::time_t Now() { return g_clock ? g_clock() : std::time(nullptr); }

// --- Common skeleton -----------------------------------------------------------------------------

SearchPane::SearchPane(QWidget* parent) : QFrame(parent) { PlaceInPanel(); }

// Runs in the base constructor, before a form adds its controls, because their places are worked
// out from width() and height().
void SearchPane::PlaceInPanel() {
    setGeometry(28, 8, PanePlacementOf(parentWidget()).sidePanelWidth - 10, PaneHeight(parentWidget()));
}

void SearchPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1330, 10, m_nDividerY);
    // The selection code is read at each painting, so whoever changes it must also ask for a
    // repaint, as HoroscopeChooser does. With no picture for the code the header is left out.
    const int header = PressedBitmap(routing::SelectionCode());
    if (header > 0 && HasLibraryBitmap(header))
        DrawLibraryBitmap(painter, header, (width() - LibraryBitmapWidth(header)) / 2, 0);
}

// An id of 0 leaves the label without a control id, for fixed captions that are never looked up.
// Word wrap follows from the height: a label of 20 stays on one line, one of 40 wraps.
QLabel* SearchPane::MakeText(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    if (id) SetControlId(label, id);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setWordWrap(geometry.height() > 24);
    label->setText(text);
    return label;
}

// A click is not handled here but sent to the form as a command with the button's id, so that
// OnCommand is the one place that decides what happens.
QWidget* SearchPane::MakePictureButton(int id, int up, int pressed, const QRect& geometry,
                                       const QString& caption) {
    auto* button = new PictureButton(id, up, pressed, caption, this);
    button->setGeometry(geometry);
    connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    return button;
}

QPushButton* SearchPane::MakePushButton(int id, const QRect& geometry, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    SetControlId(button, id);
    button->setGeometry(geometry);
    connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    return button;
}

// The line sits 40 pixels above the pane's bottom, and the label starts one pixel right of the
// 19-pixel button. `cancel` only selects the pictures; the action depends on `id`.
void SearchPane::MakeImageButtonWithLabel(int id, int labelId, bool cancel, int x, const QString& label) {
    const int y = height() - 40;
    MakePictureButton(id, cancel ? 1553 : 1555, cancel ? 1554 : 1556, QRect(x, y, 19, 18), label);
    MakeText(labelId, QRect(x + 20, y, 60, 20), label, Qt::AlignLeft | Qt::AlignVCenter);
}

// A field's index in the vector is the number the host gets, so empty fields are sent as well to
// keep the others in place. The submit request has to come last, after all field texts.
void SearchPane::Submit(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        SendRequest(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
    SendRequest(ReqSubmitForm, 0, nullptr);
}

// Called when the controls named in `ring` exist. GenericSearch calls it twice, the second time
// with its new fields at the front of the ring.
void SearchPane::Finish(const std::vector<int>& ring) {
    LightColours(this);
    MakeFocusRing(this, ring);
}

// --- Generic and drop-down forms -----------------------------------------------------------------

GenericSearch::GenericSearch(bool dropDowns, QWidget* parent) : SearchPane(parent), m_bDropDowns(dropDowns) {
    m_nDividerY = 46;
    MakeText(ctl::Title, QRect(0, 24, width(), 20), QString(), Qt::AlignHCenter | Qt::AlignVCenter);
    MakePictureButton(SearchControl::CancelButton, 1551, 1552, QRect(16, 280, 12, 11), QStringLiteral("Cancel"));
    MakeText(ctl::Header, QRect(32, 276, 60, 18), QStringLiteral("Cancel"), Qt::AlignLeft | Qt::AlignVCenter);
    if (!dropDowns) {
        // The form's own Search button, on the Cancel line.
        MakePictureButton(ctl::Button1, 1555, 1556, QRect(150, 277, 19, 18), QStringLiteral("Search"));
        MakeText(SearchControl::SearchLabel, QRect(172, 276, 60, 20), QStringLiteral("Search"),
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    static const char* const kNames[] = {"Party", "Forums", "Talk Show", "Home", "Search", "My TV"};
    // The name, the picture pair and the control id all follow from i, so the three orders must
    // agree. For i = 4, "Search", the pictures are 1535 and 1536 and the button stands at 96, 359
    // in the lower row.
    for (int i = 0; i < 6; ++i) {
        const int up = 1527 + 2 * i;
        const QRect place = i < 3 ? QRect(16 + 80 * i, 311, 75, LibraryImage(up).height())
                                  : QRect(16 + 80 * (i - 3), 359, 46, LibraryImage(up).height());
        MakePictureButton(SearchControl::PartyButton + i, up, up + 1, place, QString::fromLatin1(kNames[i]));
    }
    // The ring has no input fields yet; they are made when an OpenSearch command tells how many
    // there are.
    Finish({SearchControl::PartyButton, SearchControl::ForumsButton, SearchControl::TalkShowButton,
            SearchControl::HomeButton, SearchControl::SearchButton, SearchControl::MyTvButton,
            SearchControl::CancelButton});
}

// Rows are 44 apart: a fifth field starts at 72 + 176 = 248 and ends at 272, just above the Cancel
// line at 276, so there is no room for a sixth.
void GenericSearch::MakeFields(int count) {
    // The first command fixes the number of fields; a later one, even with another count, changes
    // nothing.
    if (!m_fields.empty()) return;
    std::vector<int> ring;
    for (int k = 0; k < count; ++k) {
        MakeText(ctl::Label1 + k, QRect(16, 56 + 44 * k, 239, 16), QString(),
                 Qt::AlignLeft | Qt::AlignVCenter)
            ->show();
        QWidget* field = nullptr;
        if (m_bDropDowns) {
            // Starts without lines; when they are added later, the ChoiceKeeper holds the field at
            // "no choice".
            field = MakeDropDown(this, ctl::Input + k, QRect(13, 72 + 44 * k, 248, 24), {});
        } else {
            field = MakeEdit(this, ctl::Input + k, QRect(16, 72 + 44 * k, 239, 24), 16);
        }
        // A child made after its parent has been shown stays hidden until it is shown itself.
        field->show();
        m_fields.push_back(field);
        ring.push_back(ctl::Input + k);
    }
    // Only the form with text fields has this button, so only its ring may name it.
    if (!m_bDropDowns) ring.push_back(ctl::Button1);
    for (int id : {SearchControl::PartyButton, SearchControl::ForumsButton, SearchControl::TalkShowButton,
                   SearchControl::HomeButton, SearchControl::SearchButton, SearchControl::MyTvButton,
                   SearchControl::CancelButton})
        ring.push_back(id);
    Finish(ring);
}

// The fields go in the order they were made, top to bottom. The edits take 16 characters at most,
// so the cut at 31 can only shorten a drop-down's text. Before MakeFields has run, only the submit
// request is sent.
void GenericSearch::Search() {
    std::vector<std::string> fields;
    for (QWidget* field : m_fields) fields.push_back(Cut(FieldText(field), 31));
    Submit(fields);
}

std::intptr_t GenericSearch::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case cmd::OpenSearch: MakeFields(1); break;
    case cmd::OpenSearch2: MakeFields(2); break;
    case cmd::OpenSearch3: MakeFields(3); break;
    case cmd::OpenSearch4: MakeFields(4); break;
    // Both commands open five fields.
    case cmd::OpenSearch5:
    case cmd::OpenSearch6: MakeFields(5); break;
    case cmd::PaneReady: SendRequest(ReqSendEmpty1069, 0, nullptr); break;
    case cmd::FieldEnter:
    case SearchControl::SearchButton: Search(); break;
    // The form with drop-downs has no such button and ignores the command; its search starts from
    // SearchButton or FieldEnter.
    case ctl::Button1:
        if (!m_bDropDowns) Search();
        break;
    case SearchControl::PartyButton: GoTo("party"); break;
    case SearchControl::ForumsButton: GoTo("forum"); break;
    case SearchControl::TalkShowButton: GoTo("tlkshow"); break;
    case SearchControl::HomeButton: pages::SendFrameCommand(cmd::FocusCover); break;
    // The stored listing area completes the keyword; with none stored it is "zlv_ptv0".
    case SearchControl::MyTvButton: GoTo("zlv_ptv" + std::to_string(settings::GetInt("MyListingArea", 0))); break;
    case SearchControl::CancelButton: SendRequest(ReqStarIndex, 0, nullptr); break;
    default: break;
    }
    return 0;
}

// --- Single drop-down ----------------------------------------------------------------------------

ComboSearch::ComboSearch(QWidget* parent) : SearchPane(parent) {
    MakeText(ctl::Title, QRect(0, 30, width(), 40), QString(), Qt::AlignCenter);
    MakeText(ctl::Instruction, QRect(0, 100, width(), 68), QString(), Qt::AlignHCenter | Qt::AlignTop);
    // Editable, so the user can also search for a text that is not among the host's lines. The
    // next line relies on this, since a combo that is not editable has no line edit.
    m_combo = MakeDropDown(this, ctl::DropDown, QRect(9, 180, 186, 24), {}, true);
    m_combo->lineEdit()->setMaxLength(255);
    // Return goes out as the FieldEnter command and so takes the same path as the Search button.
    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this, [this] { SendCommand(this, cmd::FieldEnter); });
    MakeImageButtonWithLabel(ctl::Button1, ctl::CancelLabel, true, 6, QStringLiteral("Cancel"));
    MakeImageButtonWithLabel(ctl::Button2, SearchControl::SearchLabel, false, 96,
                             QStringLiteral("Search"));
    Finish({ctl::DropDown, ctl::Button1, ctl::Button2});
}

std::intptr_t ComboSearch::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case cmd::PaneReady: SendRequest(ReqSendEmpty1069, 0, nullptr); break;
    case ctl::Button1: SendRequest(ReqStarIndex, 0, nullptr); break;
    case ctl::Button2:
    // The form has a single field, sent as number 0. The limit equals the edit's maximum length,
    // so typed text is not shortened.
    case cmd::FieldEnter: Submit({Cut(FieldText(m_combo), 255)}); break;
    default: break;
    }
    return 0;
}

// --- Pick from a list ----------------------------------------------------------------------------

ListSearch::ListSearch(QWidget* parent) : SearchPane(parent) {
    MakeText(ctl::Title, QRect(0, 30, width(), 40), QString(), Qt::AlignCenter);
    MakeText(ctl::Instruction, QRect(0, 96, width(), 48), QString(), Qt::AlignHCenter | Qt::AlignTop);
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::PickList);
    // The list ends 64 pixels above the bottom and so leaves the Cancel line free: in a pane 430
    // high it reaches 366 and Cancel starts at 390.
    m_list->setGeometry(0, 150, width(), height() - 214);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Choose(m_list->row(item)); });
    MakeImageButtonWithLabel(ctl::Button1, ctl::CancelLabel, true, 6, QStringLiteral("Cancel"));
    Finish({ctl::PickList, ctl::Button1});
}

// With no current line the row is -1, for which there is no item, and nothing is sent.
void ListSearch::Choose(int row) {
    QListWidgetItem* item = m_list->item(row);
    if (!item) return;
    SendRequest(ReqSelectFieldPair, static_cast<std::int16_t>(row), Latin1(item->text()).c_str());
}

std::intptr_t ListSearch::OnCommand(int id, const CmdArg& arg) {
    if (id == ctl::Button1) SendRequest(ReqStarIndex, 0, nullptr);
    else if (id == ctl::PickList && arg.value == 2) Choose(m_list->currentRow());
    return 0;
}

// --- Blank search --------------------------------------------------------------------------------

BlankSearch::BlankSearch(QWidget* parent) : SearchPane(parent) {
    MakeText(ctl::Title, QRect(0, 30, width(), 40), QString(), Qt::AlignCenter);
    MakeText(ctl::Instruction, QRect(0, 100, width(), 68), QString(), Qt::AlignHCenter | Qt::AlignTop);
    MakeImageButtonWithLabel(ctl::Button1, ctl::CancelLabel, true, 6, QStringLiteral("Cancel"));
    Finish({ctl::Button1});
}

std::intptr_t BlankSearch::OnCommand(int id, const CmdArg&) {
    // This form asks the user nothing: once ready it submits today's search by itself. On the 7th
    // the fields are four empty texts with "07" as number 3.
    if (id == cmd::PaneReady) Submit(TodayFields(Now()));
    else if (id == ctl::Button1) SendRequest(ReqStarIndex, 0, nullptr);
    return 0;
}

// --- Custom listings search ----------------------------------------------------------------------

ListingsSearch::ListingsSearch(QWidget* parent) : SearchPane(parent) {
    MakeText(ctl::Title, QRect(0, 30, width(), 40), QStringLiteral("Custom Listings"), Qt::AlignCenter);
    MakeText(ctl::Instruction, QRect(0, 84, width(), 20),
             QStringLiteral("Enter one or more words and hit the search button"), Qt::AlignCenter)
        ->hide();
    static const char* const kLabels[] = {"Title:", "Any word or name:", "Category:", "Airdate:", "Network:"};
    static const int kLabelY[] = {106, 162, 214, 270, 322};
    // Label and height are paired by index, and each label stands 18 or 20 pixels above its field.
    // The labels have no id, as their texts stay fixed.
    for (int i = 0; i < 5; ++i)
        MakeText(0, QRect(11, kLabelY[i], 200, 18), QString::fromLatin1(kLabels[i]),
                 Qt::AlignLeft | Qt::AlignVCenter);
    // The same limit of 31 that ListingsFields applies, so nothing typed in these two edits is
    // lost on the way.
    MakeEdit(this, SearchControl::ShowTitle, QRect(11, 126, 172, 24), 31);
    MakeEdit(this, SearchControl::Word, QRect(11, 180, 172, 24), 31);
    MakeDropDown(this, SearchControl::Category, QRect(11, 234, 172, 24), Categories());
    MakeDropDown(this, SearchControl::Airdate, QRect(11, 288, 108, 24), AirdateChoices(Now()));
    MakeDropDown(this, SearchControl::Network, QRect(11, 342, 91, 24),
                 NetworkNames(settings::GetInt("MyListingArea", 0)));
    MakePushButton(ctl::Button1, QRect(6, height() - 40, 73, 30), QStringLiteral("Search"));
    Finish({SearchControl::ShowTitle, SearchControl::Word, SearchControl::Category, SearchControl::Airdate,
            SearchControl::Network, ctl::Button1});
}

// The controls are looked up by id at each search, and the order of the arguments decides which
// field number each gets. A drop-down without a choice contributes an empty text.
void ListingsSearch::Search() {
    Submit(ListingsFields(FieldText(FindControl(this, SearchControl::ShowTitle)),
                          FieldText(FindControl(this, SearchControl::Word)),
                          FieldText(FindControl(this, SearchControl::Category)),
                          FieldText(FindControl(this, SearchControl::Airdate)),
                          FieldText(FindControl(this, SearchControl::Network))));
}

std::intptr_t ListingsSearch::OnCommand(int id, const CmdArg&) {
    // Today's listings are requested as soon as the pane is ready, before the user has entered
    // anything.
    if (id == cmd::PaneReady) Submit(TodayFields(Now()));
    else if (id == ctl::Button1 || id == cmd::FieldEnter) Search();
    return 0;
}

// --- Calendar search -----------------------------------------------------------------------------

CalSearch::CalSearch(bool withoutCalendar, QWidget* parent)
    : SearchPane(parent), m_bWithoutCalendar(withoutCalendar) {
    MakeText(ctl::Title, QRect(0, 20, width(), 20), QString(), Qt::AlignCenter);
    MakeText(ctl::Instruction, QRect(0, 42, width(), 40), QString(), Qt::AlignHCenter | Qt::AlignTop);
    MakeText(0, QRect(9, 84, 200, 16), QStringLiteral("Enter any search word:"), Qt::AlignLeft | Qt::AlignVCenter);
    // At most 15 characters, as many as a submission reads: a sixteenth would be dropped unseen.
    MakeEdit(this, SearchControl::Word, QRect(9, 100, 172, 24), 15);
    MakeText(0, QRect(9, 126, 200, 16), QStringLiteral("Category:"), Qt::AlignLeft | Qt::AlignVCenter);
    MakeDropDown(this, SearchControl::Category, QRect(9, 144, 172, 24), Categories());
    MakeText(SearchControl::SearchTime, QRect(10, 170, width() - 20, 18), QStringLiteral("Search Time:"),
             Qt::AlignLeft | Qt::AlignVCenter);
    // Never seen: this label only stores the id of the chosen time. SetSlot writes it, SubmitFor
    // reads and clears it.
    MakeText(SearchControl::TimeSlot, QRect(0, 0, 0, 0), QString(), Qt::AlignLeft)->hide();
    MakeImageButtonWithLabel(ctl::Button1, ctl::CancelLabel, true, 6, QStringLiteral("Cancel"));
    MakeImageButtonWithLabel(ctl::Button2, SearchControl::SearchLabel, false, 96,
                             QStringLiteral("Search"));
    Finish({SearchControl::Word, SearchControl::Category, ctl::Button1, ctl::Button2});
    // The pane is made by class name, so "vexaTime" must be registered before the form is built;
    // if it cannot be made, the form goes without it. It must be a direct child, because it finds
    // the form through its parent.
    if (QWidget* time = CreateWindowOfClass(QStringLiteral("vexaTime"), this)) {
        SetControlId(time, pane::Time);
        time->show();
    }
    // Without the calendar there are no day buttons, and OnCommand sends today's day with a search
    // instead.
    if (!withoutCalendar) {
        if (QWidget* calendar = CreateWindowOfClass(QStringLiteral("vexaCalendar"), this)) {
            SetControlId(calendar, pane::Calendar);
            calendar->show();
        }
    }
}

// Keeps what the user sees and what the host gets in step: for 8 in the evening the visible line
// ends in "8:00pm" and the hidden label holds "ZLVT45".
void CalSearch::SetSlot(const std::string& shown, const std::string& id) {
    if (auto* text = FindControlAs<QLabel>(this, SearchControl::SearchTime))
        text->setText(QStringLiteral("Search Time: ") + FromLatin1(shown));
    if (auto* slot = FindControlAs<QLabel>(this, SearchControl::TimeSlot)) slot->setText(FromLatin1(id));
}

// The slot is read before it is cleared, and it counts for one submission only: the next search
// has no time unless one is chosen again. The word and the category stay as they are.
void CalSearch::SubmitFor(const std::string& day) {
    auto* slot = FindControlAs<QLabel>(this, SearchControl::TimeSlot);
    Submit(CalendarFields(FieldText(FindControl(this, SearchControl::Word)),
                          FieldText(FindControl(this, SearchControl::Category)),
                          slot ? Latin1(slot->text()) : std::string(), day));
    if (slot) slot->clear();
    if (auto* text = FindControlAs<QLabel>(this, SearchControl::SearchTime))
        text->setText(QStringLiteral("Search Time:"));
}

// `k` counts from the calendar's first button, a Sunday. On Wednesday the 10th, button 5 lies two
// days ahead and submits "12".
void CalSearch::ChooseDay(int k) { SubmitFor(DayOfMonth(CalendarDate(Now(), k))); }

std::intptr_t CalSearch::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case cmd::PaneReady: Submit(TodayFields(Now())); break;
    case ctl::Button1: SendRequest(ReqStarIndex, 0, nullptr); break;
    case ctl::Button2:
    // With the calendar shown, this search leaves the day empty; a particular day is submitted
    // through ChooseDay.
    case cmd::FieldEnter: SubmitFor(m_bWithoutCalendar ? DayOfMonth(Now()) : std::string()); break;
    default: break;
    }
    return 0;
}

// --- Calendar ------------------------------------------------------------------------------------

CalendarPicker::CalendarPicker(QWidget* parent) : QWidget(parent) {
    // Without a parent the pane's own width is assumed, which puts it at x = 0. In a parent 339
    // wide it starts at 45.
    const int parentWidth = parent ? parent->width() : 249;
    setGeometry((parentWidth - 249) / 2, 280, 249, 104);
    const std::vector<CalendarDay> days = CalendarDays(Now());
    for (int k = 0; k < 21; ++k) {
        auto* button = new QPushButton(FromLatin1(days[static_cast<std::size_t>(k)].day), this);
        // The id carries the day's index, which OnCommand gets back by subtracting FirstDay.
        SetControlId(button, CalendarControl::FirstDay + k);
        // Seven days to a row in three rows: button 16 is in column 2 of row 2, at x = 73 and y =
        // 78.
        button->setGeometry(3 + 35 * (k % 7), 24 + 27 * (k / 7), 31, 22);
        button->setFont(Shared().hfSans10Bold);
        button->setEnabled(days[static_cast<std::size_t>(k)].enabled);
        connect(button, &QAbstractButton::clicked, this,
                [this, k] { SendCommand(this, CalendarControl::FirstDay + k); });
    }
}

void CalendarPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1550, 0, 0);
}

std::intptr_t CalendarPicker::OnCommand(int id, const CmdArg&) {
    if (id >= CalendarControl::FirstDay && id <= CalendarControl::LastDay) {
        auto* button = FindControlAs<QPushButton>(this, id);
        // A disabled button sends no click, but a command may also come from elsewhere, so the
        // state is tested again here. Under a parent that is not a CalSearch the command has no
        // effect.
        if (auto* search = qobject_cast<CalSearch*>(parentWidget()); search && button && button->isEnabled())
            search->ChooseDay(id - CalendarControl::FirstDay);
    }
    return 0;
}

// --- Time chooser --------------------------------------------------------------------------------

TimePicker::TimePicker(QWidget* parent) : QWidget(parent) {
    const int parentWidth = parent ? parent->width() : 249;
    setGeometry((parentWidth - 249) / 2, 190, 249, 84);
    // The buttons are made without text; the period names are set once below, the slot texts by
    // Relabel.
    auto make = [this](int id, const QRect& place) {
        auto* button = new QPushButton(this);
        SetControlId(button, id);
        button->setGeometry(place);
        button->setFont(Shared().hfSans10Bold);
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    };
    // The cast drops the fraction, so the four buttons start at 3, 64, 125 and 186, and the last
    // ends at 243 within the 249.
    for (int i = 0; i < 4; ++i)
        make(TimeControl::FirstPeriod + i, QRect(3 + static_cast<int>(61.25 * i), 4, 57, 22));
    // Six to a row, so the whole hours stand above their half hours; this is the numbering SlotOf
    // expects.
    for (int k = 0; k < 12; ++k)
        make(TimeControl::FirstSlot + k, QRect(3 + 40 * (k % 6), 28 + 27 * (k / 6), 40, 22));
    for (int i = 0; i < 4; ++i)
        FindControlAs<QPushButton>(this, TimeControl::FirstPeriod + i)
            ->setText(QString::fromLatin1(PeriodName(i)));
    // Must come after all slot buttons are made, because Relabel uses each one it looks up without
    // a null test.
    Relabel();
}

// The same twelve buttons serve all periods: the first slot reads "6:00" for Morning and "12:00"
// for Late Nite.
void TimePicker::Relabel() {
    for (int b = TimeControl::FirstSlot; b <= TimeControl::LastSlot; ++b)
        FindControlAs<QPushButton>(this, b)->setText(FromLatin1(SlotOf(m_nPeriod, b).label));
}

std::intptr_t TimePicker::OnCommand(int id, const CmdArg&) {
    auto* search = qobject_cast<CalSearch*>(parentWidget());
    if (id >= TimeControl::FirstPeriod && id <= TimeControl::LastPeriod) {
        m_nPeriod = id - TimeControl::FirstPeriod;
        Relabel();
        // A period alone is already a valid search time: choosing Evening sets "Evening" and
        // "ZLVT3", replacing any slot chosen before. A slot button can then narrow it.
        if (search) search->SetSlot(PeriodName(m_nPeriod), PeriodId(m_nPeriod));
    } else if (id >= TimeControl::FirstSlot && id <= TimeControl::LastSlot) {
        // The meaning of a slot button depends on the current period: button 105 under Mid Day
        // gives "12:00pm" and "ZLVT29".
        const TimeSlot slot = SlotOf(m_nPeriod, id);
        if (search) search->SetSlot(slot.display, slot.id);
    }
    return 0;
}

// --- Horoscopes ----------------------------------------------------------------------------------

HoroscopeChooser::HoroscopeChooser(QWidget* parent) : SearchPane(parent) {
    MakeText(ctl::Title, QRect(0, 30, width(), 40), QStringLiteral("Horoscopes"), Qt::AlignCenter);
    // The twelve signs in button order, three to a row; the birthday horoscope on its own below.
    static const int kSigns[] = {HoroscopeAquarius, HoroscopeAries,       HoroscopeCancer, HoroscopeCapricorn,
                                 HoroscopeGemini,   HoroscopeLeo,         HoroscopeLibra,  HoroscopePisces,
                                 HoroscopeScorpio,  HoroscopeSagittarius, HoroscopeTaurus, HoroscopeVirgo};
    static const int kX[] = {40, 116, 186};
    static const int kY[] = {104, 172, 237, 303};
    std::vector<int> ring;
    auto sign = [&](int id, int x, int y) {
        // The button's id is also the number of its normal picture; the pressed ones run from 1347
        // in the same order, so both sets must stay in step with the ids.
        MakePictureButton(id, id, 1347 + (id - HoroscopeAquarius), QRect(x, y, 37, 37),
                          QString::fromLatin1(SignName(id)));
        MakeText(0, QRect(x - 16, y + 39, 70, 16), QString::fromLatin1(SignName(id)),
                 Qt::AlignHCenter | Qt::AlignTop);
        ring.push_back(id);
    };
    // Entry 7, Pisces, goes to column 1 of row 2, at 116, 237.
    for (int i = 0; i < 12; ++i) sign(kSigns[i], kX[i % 3], kY[i / 3]);
    // In the left column it leaves room for Cancel, which starts at x = 126 and, in a pane 430
    // high, at y = 390 beside it.
    sign(HoroscopeBirthday, 40, 368);
    const int y = height() - 40;
    MakePictureButton(SearchControl::HoroscopeCancel, 1553, 1554, QRect(126, y, 19, 18), QStringLiteral("Cancel"));
    MakeText(ctl::CancelLabel, QRect(146, y, 60, 20), QStringLiteral("Cancel"),
             Qt::AlignLeft | Qt::AlignVCenter);
    ring.push_back(SearchControl::HoroscopeCancel);
    Finish(ring);
    // The chooser opens with the birthday horoscope selected, so requests go out while it is still
    // being built. No repaint is needed, as nothing has been painted yet.
    AskFor(HoroscopeBirthday);
}

// Besides asking the host for the title and the text, this records the sign as the selection code,
// from which SearchPane::paintEvent takes the header picture.
void HoroscopeChooser::AskFor(int sign) {
    SendRequest(ReqSetTitle, static_cast<std::int16_t>(sign), nullptr);
    SendRequest(ReqHoroscopeSign, static_cast<std::int16_t>(sign), nullptr);
    routing::SetSelectionCode(sign);
}

std::intptr_t HoroscopeChooser::OnCommand(int id, const CmdArg&) {
    // The range takes in the birthday button as well, whose id lies between those of Leo and
    // Libra.
    if (id >= HoroscopeAquarius && id <= HoroscopeVirgo) {
        AskFor(id);
        // Repaints the pane so that the header picture follows the new selection code.
        update();
    } else if (id == SearchControl::HoroscopeCancel) {
        SendRequest(ReqStarIndex, 0, nullptr);
    }
    return 0;
}

// --- Classes -------------------------------------------------------------------------------------

bool RegisterSearchClasses() {
    struct Form {
        const char* name;
        WindowFactory factory;
    };
    // Only the CalSearch factory looks at its argument: the value 1 builds the form without a
    // calendar. CalSearch creates "vexaCalendar" and "vexaTime" by these names, so they must match
    // the ones in its constructor.
    const Form forms[] = {
        {"vexaSearchClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new GenericSearch(false, p); }},
        {"vexaMultiComboSearch", [](QWidget* p, const CmdArg&) -> QWidget* { return new GenericSearch(true, p); }},
        {"vexaComboSearch", [](QWidget* p, const CmdArg&) -> QWidget* { return new ComboSearch(p); }},
        {"vexaListSearch", [](QWidget* p, const CmdArg&) -> QWidget* { return new ListSearch(p); }},
        {"vexaBlankSearch", [](QWidget* p, const CmdArg&) -> QWidget* { return new BlankSearch(p); }},
        {"vexaListingsSearch", [](QWidget* p, const CmdArg&) -> QWidget* { return new ListingsSearch(p); }},
        {"vexaCalSearch", [](QWidget* p, const CmdArg& c) -> QWidget* { return new CalSearch(c.value == 1, p); }},
        {"vexaCalendar", [](QWidget* p, const CmdArg&) -> QWidget* { return new CalendarPicker(p); }},
        {"vexaTime", [](QWidget* p, const CmdArg&) -> QWidget* { return new TimePicker(p); }},
        {"vexaHoroScope", [](QWidget* p, const CmdArg&) -> QWidget* { return new HoroscopeChooser(p); }},
    };
    bool ok = true;
    for (const Form& form : forms) {
        const QString name = QString::fromLatin1(form.name);
        // Names already registered are skipped, so the function can be called again. After a
        // failure the remaining forms are still registered, because the call stands before `&&
        // ok`; the result then stays false.
        if (!IsWindowClassRegistered(name))
            ok = RegisterWindowClass({name, ClassBackground::Pattern, form.factory}) && ok;
    }
    return ok;
}

} // namespace zlvo::listings
