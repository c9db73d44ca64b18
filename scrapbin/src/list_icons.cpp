// The list icons of the clip library dialogs.
#include "list_icons.h"

#include <cstring>

#include <QApplication>
#include <QLibrary>
#include <QPainter>
#include <QPalette>

#include "zlv/bitmap.h"
#include "zlvovga.h"

namespace scrapbin {
namespace {

// Supplies the icons for the dialogs' lists from one 3 by 4 grid bitmap. The grid's bytes come
// from the bitmap library or, failing that, from a drawing made here, and both forms pass through
// the same decoder, which recolours the background to the window colour. The decoded grid sits in
// one process-wide state that Load fills, Icon and IconWidth read, and Release empties. Until Load
// succeeds, Icon returns null images.
constexpr int kIconSide = 16;

// Assembles the value byte by byte, low byte first, so neither the alignment of the pointer nor
// the byte order of the machine matters. The caller must ensure four readable bytes.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Bitmap `id` of the bitmap resource library, empty when the library or the bitmap is missing.
std::vector<std::uint8_t> LibraryBitmap(std::uint16_t id) {
    // By name first (the client has loaded it already), then beside the program (bin/ and lib/ of
    // one tree). The library stays loaded for the life of the process.
    static ZlvovgaFindBitmapProc find = [] {
        const QString name = QStringLiteral(ZLVOVGA_LIBRARY_NAME);
        for (const QString& file : {name, QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/") + name}) {
            QLibrary library(file);
            if (auto proc = reinterpret_cast<ZlvovgaFindBitmapProc>(library.resolve("ZLVOVGA_FINDBITMAP")))
                return proc;
        }
        // The static is initialised once, so a failed search is remembered too and is not repeated
        // later in the process.
        return static_cast<ZlvovgaFindBitmapProc>(nullptr);
    }();
    if (!find)
        return {};
    std::uint32_t size = 0;
    const std::uint8_t* data = find(id, &size);
    if (!data || size < ZLVOVGA_HEADER_SIZE)
        return {};
    // Returns a copy, so callers can change the colour table without touching the library's data.
    return std::vector<std::uint8_t>(data, data + size);
}

struct Icons {
    QImage grid;
    bool loaded = false;
};
Icons& State() {
    static Icons icons;
    return icons;
}

} // namespace

std::vector<std::uint8_t> IconGridDib() {
    std::vector<std::uint8_t> dib = LibraryBitmap(kIconGridBitmap);
    return dib.empty() ? DrawnIconGrid() : dib;
}

std::vector<std::uint8_t> DrawnIconGrid() {
    const QColor background(0, 128, 128), outline(96, 64, 16), folder(244, 196, 72), inside(200, 150, 40),
        paper(Qt::white), ink(112, 112, 112), fold(192, 192, 192);
    QImage image(3 * kIconSide, 4 * kIconSide, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    // Without antialiasing no blended shades arise, and the seven colours used here fit the 16
    // that a 4-bit DIB can hold.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Row 1, column 0: closed folder.
    int x = 0, y = kIconSide;
    p.setPen(outline);
    p.setBrush(folder);
    p.drawRect(x + 1, y + 3, 6, 2);
    // Drawn after the tab so that the body covers the tab's lower edge and the two read as one
    // shape.
    p.drawRect(x + 1, y + 4, 13, 9);
    // Row 1, column 1: open folder, its front flap tilted.
    x = kIconSide;
    p.setBrush(inside);
    p.drawRect(x + 1, y + 3, 6, 2);
    p.drawRect(x + 1, y + 4, 12, 9);
    p.setBrush(folder);
    const QPoint flap[] = {QPoint(x + 3, y + 7), QPoint(x + 15, y + 7), QPoint(x + 13, y + 13), QPoint(x + 1, y + 13)};
    p.drawPolygon(flap, 4);
    // Row 2, column 2: an item, a page with lines and a folded corner.
    x = 2 * kIconSide;
    y = 2 * kIconSide;
    p.setBrush(paper);
    const QPoint page[] = {QPoint(x + 3, y + 1), QPoint(x + 10, y + 1), QPoint(x + 13, y + 4), QPoint(x + 13, y + 14),
                           QPoint(x + 3, y + 14)};
    p.drawPolygon(page, 5);
    p.setBrush(fold);
    const QPoint corner[] = {QPoint(x + 10, y + 1), QPoint(x + 10, y + 4), QPoint(x + 13, y + 4)};
    p.drawPolygon(corner, 3);
    p.setPen(ink);
    for (int line = 6; line <= 12; line += 2)
        p.drawLine(x + 5, y + line, x + 11, y + line);
    // Painting must be finished before the pixels are read below.
    p.end();

    zlv::Bitmap bitmap(image.width(), image.height());
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col)
            bitmap.SetPixel(col, row, image.pixel(col, row) & 0xFFFFFFu);
    return zlv::EncodePackedDib(bitmap, 4);
}

// Takes the DIB by value because its colour table is altered before decoding.
QImage IconGridImage(std::vector<std::uint8_t> dib, QColor window) {
    // Forty bytes cover the fixed header fields read below, at offsets 0, 14 and 32.
    if (dib.size() < 40)
        return {};
    std::uint32_t headerSize = ReadU32(dib.data());
    std::uint16_t bits = ReadU16(dib.data() + 14);
    if (headerSize < 40 || headerSize >= dib.size() || (bits != 1 && bits != 4 && bits != 8))
        return {};
    std::uint32_t colours = ReadU32(dib.data() + 32);
    // A count of zero means the full table for the depth: 4 bits give 16 colours, so with a
    // 40-byte header the pixels start at 40 + 16 * 4 = 104.
    if (colours == 0)
        colours = 1u << bits;
    std::size_t table = headerSize;
    std::size_t pixels = table + std::size_t{colours} * 4;
    if (pixels >= dib.size())
        return {};
    // The leftmost pixel occupies the high bits: at 4 bits a first byte of 0x3A gives index 3, at
    // 8 bits the whole byte is the index. Every pixel sharing that index changes colour too.
    std::uint32_t index = dib[pixels] >> (8 - bits);
    if (index < colours) {
        std::uint8_t* entry = dib.data() + table + std::size_t{index} * 4;
        // Colour-table entries are stored in the order blue, green, red.
        entry[0] = static_cast<std::uint8_t>(window.blue());
        entry[1] = static_cast<std::uint8_t>(window.green());
        entry[2] = static_cast<std::uint8_t>(window.red());
    }
    zlv::Bitmap bitmap;
    if (!zlv::DecodePackedDib(dib.data(), dib.size(), bitmap))
        return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            image.setPixel(x, y, 0xFF000000u | bitmap.Pixel(x, y));
    return image;
}

bool ListIcons::Load() {
    QColor window = QApplication::palette().color(QPalette::Base);
    QImage grid = IconGridImage(IconGridDib(), window);
    // A smaller grid would make the cell width or height zero in Icon, so the drawn grid replaces
    // it.
    if (grid.isNull() || grid.width() < 3 || grid.height() < 4)
        grid = IconGridImage(DrawnIconGrid(), window);
    State().grid = grid;
    State().loaded = !grid.isNull();
    return State().loaded;
}

void ListIcons::Release() { State() = Icons{}; }

bool ListIcons::IsLoaded() { return State().loaded; }

QImage ListIcons::Icon(int row, int column) {
    const QImage& grid = State().grid;
    if (grid.isNull())
        return {};
    // Whole-number division ignores leftover pixels. In a 48 by 64 grid each cell is 16 by 16, and
    // row 2, column 2 is copied from (32, 32).
    int w = grid.width() / 3, h = grid.height() / 4;
    return grid.copy(column * w, row * h, w, h);
}

// Falls back to 16 when nothing is loaded, so a caller still gets a usable width.
int ListIcons::IconWidth() { return State().grid.isNull() ? kIconSide : State().grid.width() / 3; }

} // namespace scrapbin
