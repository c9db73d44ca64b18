// The face composer's window.
#include "composer_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/resources.h"
#include "zlv/atomic_file.h"
#include "zlvface.h"

namespace mugra {

namespace {

// Edits one face file in a window. The constructor reads the file into m_file, derives m_face from
// its vector and builds the widgets. Choices, random faces and undo go through SetFace, which
// redraws the picture, rebuilds the previews and, except for undo, records the face being left.
// Save checks the text's length and writes face and text; m_file and m_savedFace then become the
// baseline for IsModified, which closeEvent consults. The picture and the previews are drawn from
// the same vector text that Save writes.
constexpr int kPictureScale = 3;
constexpr int kBanner = 1475;   // the Chat & Mail banner: profiles belong to that department
constexpr int kDone = 1501, kDonePressed = 1505, kCancel = 1502, kCancelPressed = 1506;
const char* kCaption = "Zelvo Online Face Composer";

// The face a new composition starts from when the file held a ready-made face or nothing.
FaceVector StarterFace() {
    FaceVector f;
    // Picture 1 in the eight layers a face always has, none in the four extras, the same split
    // RandomFace uses.
    f.parts = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    return f;
}

// Category 0 is the ready-made faces and 1 to 12 are the layers, so a layer's table index is one
// less than its category: category 3 reads kLayerInfo[2], "Hair". Callers must keep to 0 to 12.
QString CategoryName(int category) {
    return category == 0 ? QStringLiteral("Ready-Made Faces")
                         : QString::fromLatin1(kLayerInfo[static_cast<std::size_t>(category - 1)].name);
}

// The count includes entry 0, so valid values run from 0 to one less than the result: 0 to 63 for
// hair.
int Entries(int category) {
    return category == 0 ? kReadyMadeFaces : kLayerInfo[static_cast<std::size_t>(category - 1)].entries;
}

// The profile text's length as it travels: line breaks count two.
int TravelLength(const QString& text) {
    // Lines are decoded back from UTF-8 before counting, so an accented letter counts as one.
    // Trailing empty lines are already gone: "ab\ncd\n" gives 2 + 2 + 2 = 6.
    const std::vector<std::string> lines = TextLines(text.toStdString());
    int n = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) n += static_cast<int>(QString::fromStdString(lines[i]).size()) + (i ? 2 : 0);
    return n;
}

} // namespace

QImage FaceImage(const std::string& vector) {
    const zlv::Bitmap* face = BITMAPFROMVECTOR(vector.c_str());
    if (!face || face->IsNull()) return {};
    QImage image(face->Width(), face->Height(), QImage::Format_RGB32);
    for (int row = 0; row < face->Height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        // Format_RGB32 expects 0xFF in the top byte of each pixel.
        for (int col = 0; col < face->Width(); ++col) line[col] = 0xFF000000u | face->Pixel(col, row);
    }
    return image;
}

ComposerWindow::ComposerWindow(const QString& path, QWidget* parent) : QWidget(parent), m_path(path) {
    setObjectName(QStringLiteral("mugraComposer"));
    const QString name = QFileInfo(path).completeBaseName();
    // The program's name goes last: the desktop adds it to any title that does not end with it.
    setWindowTitle(QStringLiteral("%1 - %2").arg(name, QString::fromLatin1(kCaption)));

    // The face file, or the face every new member starts from.
    std::string content;
    if (zlv::ReadWholeFile(path.toStdString(), content)) {
        m_file = ParseFaceFile(content);
    } else if (QFileInfo::exists(path)) {
        // m_file keeps its empty defaults here, so the window still opens, with the starter face
        // and no text.
        m_loadError = QStringLiteral("The face file %1 cannot be read. Check its permissions; saving will replace it.").arg(path);
    } else {
        const QString active = QFileInfo(path).absoluteDir().filePath(QStringLiteral("active.fce"));
        if (zlv::ReadWholeFile(active.toStdString(), content)) {
            m_file = ParseFaceFile(content);
            // The starting file's text is shown but not marked as waiting to be sent; NewFlag sets
            // the flag once the user changes it.
            m_file.flag = 0;
        }
    }
    m_face = ParseVector(m_file.vector);
    // An empty, unreadable or all-zero vector parses as a composed face with no parts, which would
    // draw no features.
    if (m_face.composed && m_face.parts == FaceVector{}.parts) m_face = StarterFace();
    // A ready-made face parses with all parts 0. Filling them in lets the first layer choice
    // produce a whole face: Choose(1, 3) then gives 3,1,1,1,1,1,1,1,0,0,0,0. FormatVector leaves
    // the parts out while the face is ready-made.
    if (!m_face.composed) m_face.parts = StarterFace().parts;
    // Taken after the starter parts are filled in, so that these replacements do not count as a
    // change by the user.
    m_savedFace = m_face;

    const zlvo::SharedResources& r = zlvo::Shared();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);
    auto* banner = new QLabel(this);
    banner->setPixmap(QPixmap::fromImage(zlvo::LibraryImage(kBanner)));
    banner->setAccessibleName(QStringLiteral("Chat and Mail"));
    auto* title = new QLabel(QStringLiteral("My Profile: ") + name, this);
    // The name comes from the file's name, so any markup in it must be shown literally.
    title->setTextFormat(Qt::PlainText);
    title->setFont(r.hfSans16Bold);
    title->setAccessibleName(title->text());
    auto* top = new QHBoxLayout;
    top->addWidget(banner);
    top->addSpacing(16);
    top->addWidget(title, 1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    // Left: the face, undo, random, the profile text.
    auto* left = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setFixedSize(ZLVFACE_WIDTH * kPictureScale + 4, ZLVFACE_HEIGHT * kPictureScale + 4);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(QStringLiteral("Your face"));
    left->addWidget(m_picture, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    auto* undo = new QPushButton(QStringLiteral("&Undo"), this);
    undo->setAccessibleName(QStringLiteral("Undo"));
    auto* random = new QPushButton(QStringLiteral("&Random Face"), this);
    random->setAccessibleName(QStringLiteral("Random face"));
    buttons->addWidget(undo);
    buttons->addWidget(random);
    left->addLayout(buttons);
    m_undoButton = undo;
    auto* textLabel = new QLabel(QStringLiteral("A&bout me (members see this when they write to you):"), this);
    textLabel->setWordWrap(true);
    left->addWidget(textLabel);
    m_text = new QPlainTextEdit(this);
    m_text->setAccessibleName(QStringLiteral("About me"));
    // Latin-1 here mirrors the toLatin1 in Save; decoding as UTF-8 would garble accented letters.
    m_text->setPlainText(QString::fromLatin1(JoinLines(m_file.text).c_str()));
    m_text->setTabChangesFocus(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setMinimumWidth(ZLVFACE_WIDTH * kPictureScale + 4);
    textLabel->setBuddy(m_text);
    left->addWidget(m_text, 1);
    m_textCount = new QLabel(this);
    m_textCount->setAccessibleName(QStringLiteral("Characters left"));
    left->addWidget(m_textCount);
    body->addLayout(left);

    // Middle: the parts; right: the previews of the chosen part.
    auto* middle = new QVBoxLayout;
    auto* partsLabel = new QLabel(QStringLiteral("&Parts:"), this);
    middle->addWidget(partsLabel);
    m_categories = new QListWidget(this);
    m_categories->setAccessibleName(QStringLiteral("Parts"));
    // Row c holds category c, so row numbers are passed to ShowCategory unchanged.
    for (int c = 0; c <= kLayers; ++c) m_categories->addItem(CategoryName(c));
    m_categories->setFixedWidth(150);
    partsLabel->setBuddy(m_categories);
    middle->addWidget(m_categories, 1);
    body->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* choicesLabel = new QLabel(QStringLiteral("&Choices (click one to try it):"), this);
    right->addWidget(choicesLabel);
    m_previews = new QListWidget(this);
    m_previews->setAccessibleName(QStringLiteral("Choices"));
    m_previews->setViewMode(QListView::IconMode);
    m_previews->setIconSize(QSize(ZLVFACE_WIDTH, ZLVFACE_HEIGHT));
    m_previews->setGridSize(QSize(ZLVFACE_WIDTH + 14, ZLVFACE_HEIGHT + 24));
    m_previews->setResizeMode(QListView::Adjust);
    m_previews->setMovement(QListView::Static);
    m_previews->setUniformItemSizes(true);
    m_previews->setMinimumWidth(5 * (ZLVFACE_WIDTH + 14) + 24);
    choicesLabel->setBuddy(m_previews);
    right->addWidget(m_previews, 1);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    bottom->addWidget(m_status, 1);
    auto* done = new zlvo::PictureButton(1, kDone, kDonePressed, QStringLiteral("&Done"), this);
    done->setToolTip(QStringLiteral("Save your face and profile, then close"));
    auto* cancel = new zlvo::PictureButton(2, kCancel, kCancelPressed, QStringLiteral("Cancel"), this);
    cancel->setToolTip(QStringLiteral("Close without saving"));
    bottom->addWidget(done);
    bottom->addWidget(cancel);
    root->addLayout(bottom);

    zlvo::DarkColours(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    // Has to run after the labels are created, since findChildren sees only those that exist by
    // now.
    for (QLabel* l : findChildren<QLabel*>()) l->setPalette(pal);

    connect(undo, &QPushButton::clicked, this, [this]() { Undo(); });
    connect(random, &QPushButton::clicked, this, [this]() { RandomFace(); });
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) { if (row >= 0) ShowCategory(row); });
    connect(m_previews, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Choose(m_category, item->data(Qt::UserRole).toInt());
    });
    connect(m_previews, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        Choose(m_category, item->data(Qt::UserRole).toInt());
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this]() { UpdateTextCount(); });
    connect(done, &QAbstractButton::clicked, this, [this]() {
        // After a successful Save nothing counts as modified, so close does not ask. A failed one
        // leaves the window open with the changes intact.
        if (Save()) {
            m_savedFace = m_face;
            close();
        }
    });
    connect(cancel, &QAbstractButton::clicked, this, [this]() { close(); });
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, [this]() { Undo(); });
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this]() { Save(); });

    // Selecting the row fills the previews through the signal connected above, so this must follow
    // the connections. A composed face opens on hair, a ready-made one on the ready-made faces.
    m_categories->setCurrentRow(m_face.composed ? 3 : 0);
    Refresh();
    UpdateTextCount();
    m_status->setText(m_loadError.isEmpty()
                          ? QStringLiteral("Choose a part on the left, then one of its choices. Done saves your face.")
                          : m_loadError);
    resize(900, 560);
}

void ComposerWindow::SetFace(const FaceVector& face, bool undoable) {
    // Choosing the picture already shown adds no undo step.
    if (face == m_face) return;
    // Pushed before Refresh, which enables the undo button by looking at this stack.
    if (undoable) m_undo.push_back(m_face);
    m_face = face;
    Refresh();
    FillPreviews();
}

void ComposerWindow::Choose(int category, int value) {
    // Values out of range are ignored, not clamped: hair has 64 entries, so 63 is accepted and 64
    // does nothing. The check also protects the table index below.
    if (category < 0 || category > kLayers || value < 0 || value >= Entries(category)) return;
    // Working on a copy keeps the fields not chosen. Picking a ready-made face leaves the parts in
    // place, so a later layer choice brings the composed face back with that one part changed.
    FaceVector f = m_face;
    if (category == 0) {
        f.composed = false;
        f.readyMade = value;
    } else {
        f.composed = true;
        f.parts[static_cast<std::size_t>(category - 1)] = value;
    }
    SetFace(f, true);
}

bool ComposerWindow::Undo() {
    if (m_undo.empty()) return false;
    const FaceVector f = m_undo.back();
    // Popped before SetFace, so that Refresh disables the button when the last step is used.
    // Passing false keeps the face being left off the stack; otherwise a second undo would only
    // return to it.
    m_undo.pop_back();
    SetFace(f, false);
    return true;
}

void ComposerWindow::RandomFace() {
    FaceVector f;
    for (int i = 0; i < kLayers; ++i) {
        const int entries = kLayerInfo[static_cast<std::size_t>(i)].entries;
        // Body, head, hair, nose, eyes, eyebrows, lips and ears always; the extras now and then.
        const bool extra = i >= 8;
        // Both bounds are inclusive, so the last picture is entries - 1: body draws from 1 to 24,
        // glasses from 0 to 11.
        std::uniform_int_distribution<int> pick(extra ? 0 : 1, entries - 1);
        int v = pick(m_random);
        // An extra survives only when a second draw from 0 to 2 gives 0. Glasses therefore appear
        // with a chance of 1/3 * 11/12, about 31 in 100.
        if (extra && std::uniform_int_distribution<int>(0, 2)(m_random) != 0) v = 0;
        f.parts[static_cast<std::size_t>(i)] = v;
    }
    SetFace(f, true);
}

void ComposerWindow::SetProfileText(const QString& text) { m_text->setPlainText(text); }

bool ComposerWindow::IsModified() const {
    const QString text = m_text->toPlainText();
    // The text is compared in the form Save would write, so trailing empty lines alone are not a
    // change.
    return !(m_face == m_savedFace) || TextLines(text.toLatin1().toStdString()) != m_file.text;
}

bool ComposerWindow::Save() {
    const QString text = m_text->toPlainText();
    const int over = TravelLength(text) - kMaxProfileText;
    // Exactly kMaxProfileText characters pass; one more refuses the save before anything is
    // written.
    if (over > 0) {
        zlvo::ShowMessage(this,
                          QStringLiteral("Your profile text is %1 characters too long. Shorten it to %2 characters "
                                         "(each new line counts as two), then save again.")
                              .arg(over)
                              .arg(kMaxProfileText),
                          QString::fromLatin1(kCaption), zlvo::MsgIcon::Warning);
        return false;
    }
    // The file is 8-bit text: characters outside Latin-1 become '?'.
    const std::vector<std::string> lines = TextLines(text.toLatin1().toStdString());
    FaceFile file;
    file.vector = FormatVector(m_face);
    // Compares with the text last read or saved, so it must come before m_file is replaced below.
    // Saving an unsent text twice keeps the flag at 1.
    file.flag = NewFlag(m_file, lines);
    file.text = lines;
    std::string error;
    if (!SaveFaceFile(m_path.toStdString(), file, &error)) {
        zlvo::ShowMessage(this,
                          QStringLiteral("Your face could not be saved in %1:\n%2\nCheck the disk and try again.")
                              .arg(m_path, QString::fromStdString(error)),
                          QString::fromLatin1(kCaption), zlvo::MsgIcon::Error);
        return false;
    }
    // The baseline moves only after the write succeeded; after a failed one the changes still
    // count as unsaved.
    m_file = file;
    m_savedFace = m_face;
    m_loadError.clear();
    m_status->setText(file.flag == 1 ? QStringLiteral("Saved. Your face and profile go to the service at your next call.")
                                     : QStringLiteral("Saved. Your face goes to the service at your next call."));
    return true;
}

// Done, Cancel and the window's own close button all arrive here. Yes followed by a failed save
// keeps the window open; any other answer closes it and drops the changes.
void ComposerWindow::closeEvent(QCloseEvent* event) {
    if (IsModified()) {
        const int answer = zlvo::ShowMessage(this, QStringLiteral("Save the changes to your face and profile?"),
                                             QString::fromLatin1(kCaption), zlvo::MsgIcon::Question,
                                             zlvo::MsgButtons::YesNo);
        if (answer == zlvo::kIdYes && !Save()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void ComposerWindow::ShowCategory(int category) {
    if (category < 0 || category > kLayers) return;
    m_category = category;
    // Changing the row calls this method again through the signal. The inner call finds the row
    // already set, which ends the recursion.
    if (m_categories->currentRow() != category) m_categories->setCurrentRow(category);
    FillPreviews();
}

int ComposerWindow::PreviewCount() const { return m_previews->count(); }

QImage ComposerWindow::ShownPicture() const { return m_picture->pixmap().toImage(); }

void ComposerWindow::Refresh() {
    const QImage face = FaceImage(FormatVector(m_face));
    // Stays empty when the library makes no picture, which clears the old one. Otherwise each
    // pixel becomes a 3 by 3 block, without smoothing.
    QPixmap pm;
    if (!face.isNull())
        pm = QPixmap::fromImage(face.scaled(face.width() * kPictureScale, face.height() * kPictureScale,
                                            Qt::KeepAspectRatio, Qt::FastTransformation));
    m_picture->setPixmap(pm);
    m_undoButton->setEnabled(!m_undo.empty());
}

void ComposerWindow::FillPreviews() {
    m_previews->clear();
    const int entries = Entries(m_category);
    for (int v = 0; v < entries; ++v) {
        // Each preview is the current face with one value replaced, which is why SetFace refills
        // the list after every change.
        FaceVector f = m_face;
        int current;
        if (m_category == 0) {
            f.composed = false;
            f.readyMade = v;
            // -1 matches no entry, so nothing is selected while the face is of the other kind.
            current = m_face.composed ? -1 : m_face.readyMade;
        } else {
            f.composed = true;
            f.parts[static_cast<std::size_t>(m_category - 1)] = v;
            current = m_face.composed ? m_face.parts[static_cast<std::size_t>(m_category - 1)] : -1;
        }
        // Value 0 means no part in a layer, but among the ready-made faces it is a real picture
        // and keeps its number.
        const QString label = m_category != 0 && v == 0 ? QStringLiteral("None") : QString::number(v);
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(FaceImage(FormatVector(f)))), label);
        item->setData(Qt::UserRole, v);
        item->setData(Qt::AccessibleTextRole, CategoryName(m_category) + QLatin1Char(' ') + label);
        m_previews->addItem(item);
        if (v == current) m_previews->setCurrentItem(item);
    }
    if (m_previews->currentItem()) m_previews->scrollToItem(m_previews->currentItem());
}

void ComposerWindow::UpdateTextCount() {
    // Typing past the limit is allowed and only Save refuses it: a length of 2003 gives -3, shown
    // as 3 too many.
    const int left = kMaxProfileText - TravelLength(m_text->toPlainText());
    m_textCount->setText(left >= 0 ? QStringLiteral("%1 characters left").arg(left)
                                   : QStringLiteral("%1 characters too many").arg(-left));
}

} // namespace mugra
