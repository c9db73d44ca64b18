// zlvovga_contact_sheet: loads the bitmap resource library by name and renders every bitmap, with its
// number and size, onto one PNG for review; the program's own bitmaps follow in a second section.
#include "zlvo_program_bitmaps.h"
#include "zlvovga.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Decodes a packed 4- or 8-bit DIB as the client does: header, colour table, bottom-up rows.
QImage DecodeDib(const std::uint8_t* dib, std::uint32_t size) {
    if (dib == nullptr || size < 40 || Read32(dib) != 40) {
        return {};
    }
    const int width = static_cast<int>(Read32(dib + 4));
    const int height = static_cast<int>(Read32(dib + 8));
    const int bits = dib[14] | (dib[15] << 8);
    std::uint32_t colours = Read32(dib + 32);
    if (colours == 0) {
        colours = 1u << bits;
    }
    const int stride = ((width * bits + 31) / 32) * 4;
    if ((bits != 4 && bits != 8) || width <= 0 || height <= 0 ||
        40 + colours * 4 + static_cast<std::uint64_t>(stride) * height > size) {
        return {};
    }
    const std::uint8_t* table = dib + 40;
    const std::uint8_t* pixels = table + colours * 4;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const int index = bits == 8 ? row[x] : ((x % 2) == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0f);
            const std::uint8_t* c = table + 4 * (static_cast<std::uint32_t>(index) < colours ? index : 0);
            image.setPixel(x, y, qRgb(c[2], c[1], c[0]));
        }
    }
    return image;
}

struct Tile {
    int id;
    QImage image;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char* outPath = argc > 1 ? argv[1] : "zlvovga-contact-sheet.png";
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
    struct Placed {
        QRect rect;
        const Tile* tile;
        int scale;
        bool own;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap + 30, shelf = 0;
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
    x = gap;
    y += shelf + gap + 40;
    shelf = 0;
    const int ownTop = y - 30;
    for (const Tile& t : own) {
        place(t, true);
    }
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
    if (!sheet.save(QString::fromLocal8Bit(outPath))) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    std::printf("%s: %zu library bitmaps, %zu program bitmaps, %d undecodable\n", outPath, tiles.size(), own.size(),
                missing);
    dlclose(module);
    return missing == 0 ? 0 : 1;
}
