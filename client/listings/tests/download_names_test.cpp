// The offered file's name from a host description, and the kinds opened after a download.
#include <gtest/gtest.h>

#include "listings/download_names.h"

using namespace zlvo::download;

// The name is the first word, so a leading blank leaves none and the fallback download.dat is
// used. Only the part after the last slash or backslash stays, leading dots go, and < > | become
// one underscore apiece.
TEST(DownloadNames, OfferedFileName) {
    const struct {
        const char* description;
        const char* name;
    } cases[] = {
        {"sunset.zip A sunset over the bay", "sunset.zip"},
        {"averyverylongname.bmp and more", "averyverylongna"}, // 15 characters at most
        {"../etc/passwd x", "passwd"},
        {"C:\\WIN\\win.ini", "win.ini"},
        {"..hidden x", "hidden"},
        {"a<b>|c.wav x", "a_b__c.wav"},
        {" leading blank", "download.dat"},
        {"", "download.dat"},
        {"..", "download.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(OfferedFileName(c.description), c.name) << c.description;
}

TEST(DownloadNames, Kinds) {
    EXPECT_TRUE(IsZipName("PHOTO.ZIP"));
    EXPECT_TRUE(IsZipName("photo.zip"));
    EXPECT_FALSE(IsZipName("photo.bmp"));
    // The match ignores case and needs the dot, so plain bmp is refused; zip is refused too.
    for (const char* yes : {"a.vur", "b.PTV", "c.wav", "d.Bmp"}) EXPECT_TRUE(OpensAfterDownload(yes)) << yes;
    for (const char* no : {"a.exe", "b.zip", "c", "bmp"}) EXPECT_FALSE(OpensAfterDownload(no)) << no;
}
