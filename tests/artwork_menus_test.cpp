// Every picture the demo host's menus name has its bitmap (picture + 1105) and pressed image in the
// bitmap resource library, so no page button of the demo service falls back to the missing picture.
#include "zlvhost/content.h"
#include "zlvovga.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

namespace {

// The pressed-image rule the client's buttons follow.
int PressedBitmap(int id) {
    if (id >= 1205 && id <= 1223 && (id % 2) == 1) {
        return id + 1;
    }
    switch (id) {
    case 1292: return 1329;
    case 1449: return 1450;
    case 1472: return 1473;
    case 1478: return 1479;
    case 1485: return 1486;
    default: return id;
    }
}

TEST(ArtworkForHostMenus, EveryMenuPictureHasItsBitmaps) {
    void* module = dlopen(ZLVOVGA_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto find = reinterpret_cast<ZlvovgaFindBitmapProc>(dlsym(module, "ZLVOVGA_FINDBITMAP"));
    ASSERT_NE(find, nullptr);

    const zlvhost::pages::FramesMenu menu = zlvhost::ServiceMenu();
    std::set<int> pictures{menu.main.picture};
    for (const auto& frame : menu.frames) {
        for (const auto& entry : frame.entries) {
            pictures.insert(entry.picture);
        }
    }
    for (const auto& submenu : menu.submenus) {
        for (const auto& entry : submenu.frame.entries) {
            pictures.insert(entry.picture);
        }
    }
    pictures.erase(-1); // no picture
    ASSERT_FALSE(pictures.empty());
    for (int p : pictures) {
        const int normal = p + 1105;
        ASSERT_GE(normal, 0);
        ASSERT_LE(normal, 65535);
        EXPECT_NE(find(static_cast<std::uint16_t>(normal), nullptr), nullptr) << "picture " << p;
        EXPECT_NE(find(static_cast<std::uint16_t>(PressedBitmap(normal)), nullptr), nullptr)
            << "pressed image of picture " << p;
    }
    dlclose(module);
}

} // namespace
