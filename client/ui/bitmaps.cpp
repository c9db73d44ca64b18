// The bitmap resource library loaded by name, decoding of its packed DIBs and their drawing.
#include "ui/bitmaps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <map>

#include "ui/dib_util.h"
#include "ui/message_box.h"
#include "zlv/bitmap.h"
#include "zlvovga.h"
#if defined(ZLVO_HAS_PROGRAM_BITMAPS)
#include "zlvo_program_bitmaps.h"
#endif

namespace zlvo {

namespace {
// Turns bitmap numbers into images and paints them. FindDib gets the packed bytes from the test
// lookup or the loaded library, Decode makes pixels of them, and LibraryImage caches the result,
// with the fallback picture standing in when either step fails. The source and the cache are
// shared by all callers, so each function that changes the source also clears the cache. Faces
// take a separate path through their own function pointer and are not cached.
void* g_hLibrary = nullptr;
ZlvovgaFindBitmapProc g_pfnFind = nullptr;
BitmapLookup g_testLookup;
std::map<int, QImage>& Cache() {
    static std::map<int, QImage> cache;
    return cache;
}

// Numbers outside 16 bits are refused before the cast, which would otherwise wrap them: 67037
// would find 1501. A test lookup replaces the library entirely, even for numbers it does not know.
const std::uint8_t* FindDib(int id, std::uint32_t* size) {
    *size = 0;
    if (id < 0 || id > 0xFFFF) return nullptr;
    if (g_testLookup) return g_testLookup(static_cast<std::uint16_t>(id), size);
    if (!g_pfnFind) return nullptr;
    return g_pfnFind(static_cast<std::uint16_t>(id), size);
}

QImage Decode(const std::uint8_t* data, std::uint32_t size) {
    zlv::Bitmap bitmap;
    if (!data || !zlv::DecodePackedDib(data, size, bitmap)) return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* src = bitmap.Data() + static_cast<std::size_t>(y) * bitmap.Width();
        // Format_RGB32 expects the top byte of each pixel to be 0xFF, so it is set here whatever
        // the source holds.
        for (int x = 0; x < bitmap.Width(); ++x) line[x] = 0xFF000000u | src[x];
    }
    return image;
}
} // namespace

bool LoadBitmapLibrary() {
    if (g_hLibrary) return true;
    g_hLibrary = dlopen(ZLVOVGA_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!g_hLibrary) {
        const QString beside = QDir(QCoreApplication::applicationDirPath())
                                   .absoluteFilePath(QStringLiteral("../lib/" ZLVOVGA_LIBRARY_NAME));
        g_hLibrary = dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!g_hLibrary) return false;
    g_pfnFind = reinterpret_cast<ZlvovgaFindBitmapProc>(dlsym(g_hLibrary, "ZLVOVGA_FINDBITMAP"));
    // A library without the lookup function counts as not loaded; resetting the handle lets a
    // later call try again.
    if (!g_pfnFind) {
        dlclose(g_hLibrary);
        g_hLibrary = nullptr;
        return false;
    }
    // Numbers asked for before the load may be cached as the fallback picture.
    Cache().clear();
    return true;
}

void FreeBitmapLibrary() {
    Cache().clear();
    g_pfnFind = nullptr;
    if (g_hLibrary) dlclose(g_hLibrary);
    g_hLibrary = nullptr;
}

bool IsBitmapLibraryLoaded() { return g_hLibrary != nullptr; }

void SetBitmapLookupForTesting(BitmapLookup lookup) {
    g_testLookup = std::move(lookup);
    Cache().clear();
}

// Looks only for bytes and does not decode them, so a damaged bitmap still counts as present
// although LibraryImage would show the fallback.
bool HasLibraryBitmap(int id) {
    std::uint32_t size = 0;
    return FindDib(id, &size) != nullptr && size > 0;
}

QImage ProgramImage(int id) {
#if defined(ZLVO_HAS_PROGRAM_BITMAPS)
    std::uint32_t size = 0;
    const std::uint8_t* data = ZlvoProgramBitmap(static_cast<std::uint16_t>(id), &size);
    return Decode(data, size);
#else
    (void)id;
    return {};
#endif
}

QImage FallbackImage() {
    static QImage image;
    // Tried once: whichever picture results is kept for the life of the program.
    if (image.isNull()) image = ProgramImage(kBmpFallback);
    if (image.isNull()) {
        // A grey tile with a dark frame and a cross: plainly "picture missing".
        image = QImage(32, 32, QImage::Format_RGB32);
        image.fill(QColor(192, 192, 192));
        QPainter p(&image);
        p.setPen(QColor(64, 64, 64));
        p.drawRect(0, 0, 31, 31);
        p.drawLine(4, 4, 27, 27);
        p.drawLine(27, 4, 4, 27);
    }
    return image;
}

QImage LibraryImage(int id) {
    auto it = Cache().find(id);
    if (it != Cache().end()) return it->second;
    std::uint32_t size = 0;
    const std::uint8_t* data = FindDib(id, &size);
    QImage image = Decode(data, size);
    if (image.isNull()) image = FallbackImage();
    // Failures are stored too, so a missing number is not searched for again until the cache is
    // cleared.
    Cache().emplace(id, image);
    return image;
}

namespace {
// Bitmaps at a zoom: crisp (nearest neighbour) at whole factors, smooth in between, where nearest
// neighbour would double every other row and column.
struct ZoomedDrawing {
    explicit ZoomedDrawing(QPainter& p) : painter(p), smooth(p.testRenderHint(QPainter::SmoothPixmapTransform)) {
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // At a ratio of 2.0 the rounded value is equal and smoothing is off; at 1.25 it rounds to
        // 1, differs, and smoothing is on.
        p.setRenderHint(QPainter::SmoothPixmapTransform, !qFuzzyCompare(ratio, qRound(ratio) * 1.0));
    }
    // Gives the caller's painter back its own hint, so the object must live until the drawing is
    // done.
    ~ZoomedDrawing() { painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth); }
    QPainter& painter;
    bool smooth;
};
} // namespace

void DrawLibraryBitmap(QPainter& painter, int id, int x, int y) {
    ZoomedDrawing zoomed(painter);
    painter.drawImage(x, y, LibraryImage(id));
}

void DrawLibraryBitmapRaw(QPainter& painter, int id, int x, int y) { DrawLibraryBitmap(painter, id, x, y); }

void DrawLibraryBitmapCentred(QPainter& painter, const QRect& client, int id) {
    const QImage image = LibraryImage(id);
    ZoomedDrawing zoomed(painter);
    // An image larger than the area hangs over both sides equally: 140 wide in 100 starts 20 to
    // the left.
    painter.drawImage(client.x() + (client.width() - image.width()) / 2,
                      client.y() + (client.height() - image.height()) / 2, image);
}

// Fills the area without keeping proportions. Smoothing follows the device ratio, not the amount
// of stretching.
void StretchLibraryBitmap(QPainter& painter, const QRect& client, int id) {
    ZoomedDrawing zoomed(painter);
    painter.drawImage(client, LibraryImage(id));
}

int LibraryBitmapWidth(int id) { return LibraryImage(id).width(); }

namespace {
using FaceProc = const zlv::Bitmap* (*)(const char*);
FaceProc g_pfnFace = nullptr;
} // namespace

// The handle stays the caller's and is not closed here; the library must remain loaded while faces
// are drawn. Null turns face drawing off.
void SetFaceLibrary(void* libraryHandle) {
    g_pfnFace = libraryHandle ? reinterpret_cast<FaceProc>(dlsym(libraryHandle, "BITMAPFROMVECTOR")) : nullptr;
}

void DrawFace(QPainter& painter, int x, int y, const char* faceData) {
    if (!g_pfnFace || !faceData) return;
    const zlv::Bitmap* face = g_pfnFace(faceData);
    if (!face || face->IsNull()) return;
    QImage image(face->Width(), face->Height(), QImage::Format_RGB32);
    for (int row = 0; row < face->Height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < face->Width(); ++col) line[col] = 0xFF000000u | face->Pixel(col, row);
    }
    painter.drawImage(x, y, image);
}

QVector<QRgb> PaletteFromBitmap(int id, QWidget* owner) {
    // Asks FindDib directly, because LibraryImage would hide a missing number behind the fallback
    // picture.
    std::uint32_t size = 0;
    const std::uint8_t* data = FindDib(id, &size);
    if (!data || size == 0) {
        ShowMessage(owner, QStringLiteral("Cannot find bitmaps DLL.\n Please re-install software."),
                    QStringLiteral("Zelvo Online"), MsgIcon::Error);
        return {}; // the program's 1501 carries no colour table
    }
    QVector<QRgb> palette;
    for (std::uint32_t rgb : DibColourTable(data, size)) palette.push_back(0xFF000000u | rgb);
    return palette;
}

} // namespace zlvo
