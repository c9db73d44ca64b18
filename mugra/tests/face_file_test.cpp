// Tests of the face composer's face vector and face file: the texts the client reads, and the flag.
#include <gtest/gtest.h>

#include "face_file.h"

using namespace mugra;

TEST(FaceVector, ReadAndWrittenAsTheLibraryReadsThem) {
    FaceVector composed;
    composed.parts = {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    FaceVector ready;
    ready.composed = false;
    ready.readyMade = 5;
    FaceVector largest;
    for (int i = 0; i < kLayers; ++i) largest.parts[static_cast<std::size_t>(i)] = kLayerInfo[static_cast<std::size_t>(i)].entries - 1;
    struct Case { const char* text; FaceVector face; const char* written; };
    const Case cases[] = {
        {"0,3,2,1,0,0,0,0,0,0,0,0,1,", composed, "0,3,2,1,0,0,0,0,0,0,0,0,1,"},
        {"5,", ready, "5,"},
        {"5", ready, "5,"},
        // Line feeds separate as commas do; the first number of a composed face is ignored.
        {"-1\n3\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n1\n", composed, "0,3,2,1,0,0,0,0,0,0,0,0,1,"},
        // Missing layers are none; numbers outside a table are none.
        {"0,3,2,1,", [] { FaceVector f; f.parts = {3, 2, 1}; return f; }(), "0,3,2,1,0,0,0,0,0,0,0,0,0,"},
        {"0,99,2,", [] { FaceVector f; f.parts = {0, 2}; return f; }(), "0,0,2,0,0,0,0,0,0,0,0,0,0,"},
        {"200,", [] { FaceVector f; f.composed = false; return f; }(), "0,"},
        {"0,24,14,63,30,50,37,8,20,11,12,11,5,", largest, "0,24,14,63,30,50,37,8,20,11,12,11,5,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseVector(c.text), c.face) << c.text;
        EXPECT_EQ(FormatVector(ParseVector(c.text)), c.written) << c.text;
    }
    // The client reads line 1 into 39 characters with its line end.
    EXPECT_LE(FormatVector(largest).size() + 2, 39u);
}

TEST(FaceFile, LinesRoundTripWithTheirBreaks) {
    FaceFile f;
    f.vector = "0,3,2,1,0,0,0,0,0,0,0,0,1,";
    f.flag = 1;
    f.text = TextLines("I watch soaps.\n\nAnd the late news.\n\n");
    EXPECT_EQ(f.text, (std::vector<std::string>{"I watch soaps.", "", "And the late news."}));
    const std::string written = FormatFaceFile(f);
    EXPECT_EQ(written, "0,3,2,1,0,0,0,0,0,0,0,0,1,\r\n1\r\nI watch soaps.\r\n\r\nAnd the late news.\r\n");
    const FaceFile back = ParseFaceFile(written);
    EXPECT_EQ(back.vector, f.vector);
    EXPECT_EQ(back.flag, 1);
    EXPECT_EQ(JoinLines(back.text), "I watch soaps.\n\nAnd the late news.");
    // The shipped starting face and a file the client marked sent (line 2 begins with "0").
    EXPECT_EQ(ParseFaceFile("0,\r\n0\r\n").flag, 0);
    EXPECT_EQ(ParseFaceFile("0,\r\n0\r\nold text\r\n").text, std::vector<std::string>{"old text"});
    EXPECT_EQ(ParseFaceFile("5,\n").flag, 0);
}

TEST(FaceFile, FlagGoesToOneOnlyForAChangedText) {
    FaceFile sent;
    sent.flag = 0;
    sent.text = {"hello"};
    FaceFile pending = sent;
    pending.flag = 1;
    struct Case { const FaceFile* old; std::vector<std::string> text; int flag; const char* name; };
    const Case cases[] = {
        {&sent, {"hello"}, 0, "unchanged and sent"},
        {&sent, {"hello", "there"}, 1, "changed"},
        {&pending, {"hello"}, 1, "unchanged, not sent yet"},
        {&pending, {}, 0, "emptied"},
    };
    for (const Case& c : cases) EXPECT_EQ(NewFlag(*c.old, c.text), c.flag) << c.name;
}
