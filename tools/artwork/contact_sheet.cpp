// zlvovga_contact_sheet: loads the bitmap resource library by name and renders every bitmap, with its
// number and size, onto one PNG for review; the program's own bitmaps follow in a second section.
//   zlvovga_contact_sheet SHEET.png [MOCKUPS.png]
#include "zlvo_program_bitmaps.h"
#include "zlvovga.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// Assembles a little-endian value byte by byte, so the result does not depend on the host's byte
// order or on the alignment of p. The bytes 28 00 00 00 give 40, the header size that DecodeDib
// looks for.
std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Decodes a packed 4- or 8-bit DIB as the client does: header, colour table, bottom-up rows.
QImage DecodeDib(const std::uint8_t* dib, std::uint32_t size) {
    // Every failure returns a null image instead of stopping the run; main later counts these and
    // marks them in red on the sheet. The null and size tests come first, because the header
    // fields up to byte 35 are read next.
    if (dib == nullptr || size < 40 || Read32(dib) != 40) {
        return {};
    }
    const int width = static_cast<int>(Read32(dib + 4));
    const int height = static_cast<int>(Read32(dib + 8));
    const int bits = dib[14] | (dib[15] << 8);
    std::uint32_t colours = Read32(dib + 32);
    // A zero count in the header means the full table for the depth: 16 entries at 4 bits, 256 at
    // 8 bits.
    if (colours == 0) {
        colours = 1u << bits;
    }
    // Rows are padded to a multiple of four bytes. A 4-bit picture 33 pixels wide needs 132 bits,
    // which rounds up to five 32-bit words, or 20 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    // Header, colour table and all rows must fit into the given size. A 32 x 32 picture at 4 bits
    // with 16 colours needs 40 + 64 + 512 = 616 bytes.
    if ((bits != 4 && bits != 8) || width <= 0 || height <= 0 ||
        40 + colours * 4 + static_cast<std::uint64_t>(stride) * height > size) {
        return {};
    }
    const std::uint8_t* table = dib + 40;
    const std::uint8_t* pixels = table + colours * 4;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture, so y = 0 in a picture 10 rows high reads
        // stored row 9.
        const std::uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // At 4 bits one byte holds two pixels, with the left one in the high half: 0x5A gives
            // index 5, then 10.
            const int index = bits == 8 ? row[x] : ((x % 2) == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0f);
            // An index beyond the colour table falls back to entry 0, which keeps the read inside
            // the table. Entries are stored as blue, green, red and a spare byte, hence the
            // reversed order in qRgb.
            const std::uint8_t* c = table + 4 * (static_cast<std::uint32_t>(index) < colours ? index : 0);
            image.setPixel(x, y, qRgb(c[2], c[1], c[0]));
        }
    }
    return image;
}

// A decoded picture with its number. The number is kept even when the image is null, so that a
// failure can still be labelled.
struct Tile {
    int id;
    QImage image;
};

} // namespace

// Mock-ups of a few windows composed from the bitmaps at the positions the windows use, so the
// pictures can be judged together: the cover page, a department page, the TV page, the document
// area with the logo, and the dialing box.
QImage PageMockups(const std::function<QImage(int)>& bitmap) {
    // Three pages of 638 x 480 stand side by side over a second row of the same height, with
    // margins of 10 pixels: 1954 x 990 in all.
    QImage sheet(638 * 3 + 40, 480 * 2 + 30, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 136));
    QPainter p(&sheet);
    // Positions are relative to the origin of the page being composed, so the numbers below read
    // as window coordinates.
    auto draw = [&](QPoint origin, int id, int x, int y) { p.drawImage(origin + QPoint(x, y), bitmap(id)); };
    auto page = [&](QPoint origin) {
        p.fillRect(QRect(origin, QSize(638, 480)), Qt::black);
        p.setClipRect(QRect(origin, QSize(638, 480)));
    };
    // Cover page.
    QPoint o(10, 10);
    page(o);
    draw(o, 1477, 298, 0);
    draw(o, 1487, 60, 0);
    for (int i = 0; i < 5; ++i) {
        draw(o + QPoint(60, 0), 1488 + i, 13, 121 + 51 * i);
    }
    draw(o + QPoint(60, 0), 1548, 10, 364);
    draw(o + QPoint(60, 0), 1498, 9, 7);
    // The tab column is measured from the right edge by the width of bitmap 1439, so the tabs move
    // with the artwork if that width changes.
    const int rc = 634 - bitmap(1439).width();
    const int coverTabs[5][2] = {{rc - 2, 8}, {rc + 2, 94}, {rc + 3, 180}, {rc + 2, 267}, {rc + 2, 354}};
    for (int k = 0; k < 5; ++k) {
        // Successive tabs are four numbers apart: 1453, 1457, 1461, 1465 and 1469.
        draw(o, 1453 + 4 * k, coverTabs[k][0], coverTabs[k][1]);
    }
    const int featured[4] = {1205, 1211, 1213, 1219};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // The array is read column by column: 1205 and 1211 fill the left column from top to
            // bottom, 1213 and 1219 the right one.
            draw(o, featured[2 * i + j], 330 + 146 * i, 142 + 150 * j);
        }
    }
    // A department page (Chat & Mail: two tabs on the left).
    o = QPoint(20 + 638, 10);
    page(o);
    const int r = 632 - bitmap(1439).width();
    draw(o, 1447, 20, 0);
    draw(o, 1448, 40, 80);
    const int w = bitmap(1475).width();
    // Centres the heading in the left half of the page, which is 319 pixels wide, then moves it 6
    // pixels right. A width of 199 would give x = 66.
    draw(o, 1475, (319 - w) / 2 + 6, 0);
    draw(o, 1443, r, 0);
    draw(o, 1444, 0, 0);
    // Each row holds a bitmap number, x and y. The first three tabs stand at the left edge; the
    // last two are placed from the right-hand column.
    const int deptTabs[5][3] = {{1451, 2, 8}, {1455, 4, 90}, {1459, 4, 176}, {1465, r + 2, 270}, {1469, r + 2, 354}};
    for (const auto& t : deptTabs) {
        draw(o, t[0], t[1], t[2]);
    }
    for (int i = 0; i < 12; ++i) {
        // One of the twelve rows uses 1450 in place of 1449, so both pictures can be compared in
        // the same list.
        draw(o, i == 3 ? 1450 : 1449, 362, 30 + 32 * i);
    }
    const int feat[4] = {1211, 1213, 1215, 1217};
    for (int c = 0; c < 2; ++c) {
        for (int rr = 0; rr < 2; ++rr) {
            draw(o, feat[2 * c + rr], 48 + 126 * c, 96 + 94 * rr);
        }
    }
    draw(o, 1527, 43, 301);
    draw(o, 1529, 127, 301);
    draw(o, 1531, 213, 301);
    draw(o, 1533, 58, 348);
    draw(o, 1537, 224, 348);
    // TV page.
    o = QPoint(30 + 2 * 638, 10);
    page(o);
    draw(o, 1437, 0, 0);
    draw(o, 1525, 0, 402);
    draw(o, 1504, 120, 50);
    // Document area: tile, logo, sign-on panel buttons.
    o = QPoint(10, 20 + 480);
    // This area spans two page widths and the gap between them. The clip cuts off the tiles that
    // run over its right and bottom edges.
    p.setClipRect(QRect(o, QSize(638 * 2 + 10, 480)));
    for (int y = 0; y < 480; y += bitmap(2012).height()) {
        for (int x = 0; x < 638 * 2 + 10; x += bitmap(2012).width()) {
            draw(o, 2012, x, y);
        }
    }
    draw(o, 2009, 0, 0);
    // The panel starts at (80, 80) within the area; the positions of the buttons below add that
    // offset to their place on the panel.
    p.fillRect(QRect(o + QPoint(80, 80), QSize(482, 356)), Qt::black);
    draw(o, 1518, 80 + 131, 80 + 250);
    draw(o, 1557, 80 + 30, 80 + 200);
    for (int i = 0; i < 5; ++i) {
        draw(o, 1516, 80 + 270, 80 + 60 + 34 * i);
    }
    // Dialing box beside it.
    draw(o, 1514, 700 + 75, 90);
    p.end();
    return sheet;
}

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. The offscreen plugin lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char* outPath = argc > 1 ? argv[1] : "zlvovga-contact-sheet.png";
    // RTLD_NOW resolves all symbols at once, so a library with unresolved references is reported
    // here and not at a later call.
    void* module = dlopen(ZLVOVGA_LIBRARY_NAME, RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", ZLVOVGA_LIBRARY_NAME, dlerror());
        return 1;
    }
    auto find = reinterpret_cast<ZlvovgaFindBitmapProc>(dlsym(module, "ZLVOVGA_FINDBITMAP"));
    auto list = reinterpret_cast<ZlvovgaBitmapListProc>(dlsym(module, "ZLVOVGA_BITMAPLIST"));
    if (find == nullptr || list == nullptr) {
        std::fprintf(stderr, "the library lacks its exports\n");
        return 1;
    }
    // The first call passes no buffer and only supplies the count; the second fills the vector,
    // which by then has that size.
    std::vector<std::uint16_t> ids(list(nullptr, 0));
    list(ids.data(), static_cast<std::uint32_t>(ids.size()));
    std::vector<Tile> tiles;
    for (std::uint16_t id : ids) {
        std::uint32_t size = 0;
        const std::uint8_t* dib = find(id, &size);
        tiles.push_back({id, DecodeDib(dib, size)});
    }
    std::vector<Tile> own;
    for (std::uint16_t id : {ZLVO_BITMAP_FALLBACK, ZLVO_BITMAP_ICON, ZLVO_BITMAP_EMPTY_SEAT}) {
        std::uint32_t size = 0;
        const std::uint8_t* dib = ZlvoProgramBitmap(id, &size);
        own.push_back({id, DecodeDib(dib, size)});
    }

    // Shelf layout in number order; small pictures are shown twice as large beside their number.
    const int sheetWidth = 1800;
    const int gap = 14;
    const int label = 16;
    // A picture's place on the sheet. The rectangle includes the label strip, and the pointer
    // refers into tiles or own, so neither vector may grow once placing has begun.
    struct Placed {
        QRect rect;
        const Tile* tile;
        int scale;
        bool own;
    };
    std::vector<Placed> placed;
    // The first shelf starts 30 pixels lower than the margin to leave room for the heading.
    int x = gap, y = gap + 30, shelf = 0;
    // Fills a shelf from left to right and starts a new one, below the tallest picture so far,
    // when the next would cross the right margin. A 32 x 32 icon is doubled to 64 but takes 74
    // pixels of width, the minimum that leaves room for its label, and 80 of height.
    auto place = [&](const Tile& t, bool isOwn) {
        const int scale = (t.image.width() <= 40 && t.image.height() <= 40) ? 2 : 1;
        const int w = qMax(t.image.width() * scale, 74);
        const int h = t.image.height() * scale + label;
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        placed.push_back({QRect(x, y, w, h), &t, scale, isOwn});
        x += w + gap;
        shelf = qMax(shelf, h);
    };
    for (const Tile& t : tiles) {
        place(t, false);
    }
    // The program's bitmaps always begin on a fresh shelf, with 40 extra pixels in which their
    // heading is drawn.
    x = gap;
    y += shelf + gap + 40;
    shelf = 0;
    const int ownTop = y - 30;
    for (const Tile& t : own) {
        place(t, true);
    }
    // The height is known only after everything has been placed, which is why layout and drawing
    // are separate passes.
    const int sheetHeight = y + shelf + gap;

    QImage sheet(sheetWidth, sheetHeight, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 136));
    QPainter p(&sheet);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(18);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPoint(gap, 26), QStringLiteral("Bitmap resource library: %1 bitmaps").arg(tiles.size()));
    p.drawText(QPoint(gap, ownTop + 20), QStringLiteral("The program's own bitmaps"));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(11);
    int missing = 0;
    for (const Placed& pl : placed) {
        const QImage& img = pl.tile->image;
        p.setFont(small);
        p.setPen(Qt::white);
        if (img.isNull()) {
            ++missing;
            p.fillRect(QRect(pl.rect.topLeft(), QSize(74, 30)), Qt::red);
            p.drawText(pl.rect.topLeft() + QPoint(2, 44), QStringLiteral("%1 BAD").arg(pl.tile->id));
            continue;
        }
        const QRect target(pl.rect.topLeft(), img.size() * pl.scale);
        p.drawImage(target, img);
        p.drawText(QPoint(pl.rect.left(), target.bottom() + 13),
                   QStringLiteral("%1  %2\u00d7%3%4").arg(pl.tile->id).arg(img.width()).arg(img.height())
                       .arg(pl.scale > 1 ? QStringLiteral(" (x2)") : QString()));
    }
    p.end();
    if (argc > 2) {
        std::map<int, QImage> byId;
        for (const Tile& t : tiles) {
            byId[t.id] = t.image;
        }
        // These are entered last, so a program bitmap would replace a library bitmap with the same
        // number in the mock-ups.
        for (const Tile& t : own) {
            byId[t.id] = t.image;
        }
        const QImage mockups = PageMockups([&byId](int id) {
            const auto it = byId.find(id);
            return it != byId.end() ? it->second : QImage();
        });
        mockups.save(QString::fromLocal8Bit(argv[2]));
    }
    if (!sheet.save(QString::fromLocal8Bit(outPath))) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    std::printf("%s: %zu library bitmaps, %zu program bitmaps, %d undecodable\n", outPath, tiles.size(), own.size(),
                missing);
    // The decoded images hold their own pixels, so closing the library does not affect them.
    dlclose(module);
    // Even one undecodable bitmap makes the exit status 1, although the sheet has been written; a
    // calling script can rely on that.
    return missing == 0 ? 0 : 1;
}
