// Page records: the frames record read into the frames and submenu blocks at their exact
// offsets, ownership of the blocks, the submenu command and the form block.
#include <gtest/gtest.h>

#include <cstring>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

// The frames page as a host draws it: marker, cursor to row 10 column 1, the record, a US.
std::string FramesPage(const std::string& record, char y = '#') {
    // A `y` other than '#' switches the whole marker to the pair '/' and '\''. The last literal is
    // in two parts because a hex escape takes every hex digit that follows it, so an 'A' joined to
    // \x1f would become part of the number.
    return Marker(y == '#' ? '?' : '/', y == '#' ? '#' : '\'') + "\x1fJA" + record + "\x1f" "A";
}

// Read in order: heading, FRAMES, 1 frame, title, value 7, SUBMENUS, 0 submenus, then the main
// entry as slot 3, picture 5, label, description and command. FRAME opens the one frame with 1
// entry, its title "Cover" and the five fields of that entry.
const std::string kExample = "heading|FRAMES|1|title|7|SUBMENUS|0|"
                             "3|5|Main|Main text|mainc|"
                             "FRAME|1|Cover|0|12|News|Today's news|news|";

// The one frame announces 0 entries, so the submenus follow its title directly. For i = 2 the loop
// adds "sub2|1|Dept 2|2|42|L2|D|cmd2|": one entry with slot 2 and picture 42, which lets a test
// tell from the values which submenu it got.
std::string Submenus(int n) {
    std::string s = "head|FRAMES|1|t|0|SUBMENUS|" + std::to_string(n) + "|0|0|m|d|c|FRAME|0|Cover|";
    for (int i = 0; i < n; ++i)
        s += "sub" + std::to_string(i) + "|1|Dept " + std::to_string(i) + "|" + std::to_string(i) + "|" +
             std::to_string(40 + i) + "|L" + std::to_string(i) + "|D|cmd" + std::to_string(i) + "|";
    return s;
}

// Reads a block through its handle, as the client does.
template <typename T> struct Locked {
    // `p` stays null when the lock gives nothing, so tests assert on it before reading a field.
    explicit Locked(zlv::GlobalHandle h) : handle(h), p(static_cast<const T*>(zlv::GlobalLock(h))) {}
    ~Locked() {
        if (p)
            zlv::GlobalUnlock(handle);
    }
    // A copy would unlock the same handle a second time, so each lock has exactly one owner.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    zlv::GlobalHandle handle;
    const T* p;
};

// Returns the first handle recorded for the id, or 0 when the client got no such page.
zlv::GlobalHandle HandedOver(const vpt::Run& run, std::uint16_t id) {
    for (const auto& [menu, h] : run.menus)
        if (menu == id)
            return h;
    return 0;
}

TEST(Frames, ExampleRecordFieldByField) {
    // The page alone brings the log up to the password dialog. The "x" and the '_' marker after it
    // bring the cover page status and the hand-over of the frames block, so a test that leaves
    // them out keeps the block in the parser.
    vpt::Run run = Execute({R(FramesPage(kExample) + "x" + Marker('_', '_'))});
    EXPECT_EQ(run.log, (Log{"busy", "ready", "dialog Password (1006)", "status CoverPage (1004)", "menu Frames (1003)", "ready"}));
    zlv::GlobalHandle h = HandedOver(run, MenuFrames);
    ASSERT_NE(h, 0u);
    // From here the test owns the block, which is why it ends with its own GlobalFree.
    EXPECT_EQ(vp::g.hFrames, 0u) << "the parser forgets the block it handed over";
    EXPECT_EQ(zlv::GlobalSize(h), static_cast<std::size_t>(VID_FRAMES_BLOCK_SIZE));
    {
        Locked<VidFramesBlock> fb(h);
        ASSERT_NE(fb.p, nullptr);
        EXPECT_EQ(fb.p->nFrames, 1);
        EXPECT_EQ(fb.p->nFramesValue, 7);
        EXPECT_STREQ(fb.p->szFramesTitle, "title");
        EXPECT_STREQ(fb.p->szFramesHeading, "heading");
        EXPECT_EQ(fb.p->mainEntry.nSlot, 3);
        EXPECT_EQ(fb.p->mainEntry.nPicture, 5);
        EXPECT_STREQ(fb.p->mainEntry.szLabel, "Main");
        EXPECT_STREQ(fb.p->mainEntry.szDescription, "Main text");
        EXPECT_STREQ(fb.p->mainEntry.szCommand, "mainc");
        const VidMenuFrame& cover = fb.p->aFrame[0];
        EXPECT_EQ(cover.nSelected, 0);
        EXPECT_EQ(cover.nEntries, 1);
        EXPECT_STREQ(cover.szTitle, "Cover");
        EXPECT_EQ(cover.aEntry[0].nSlot, 0);
        EXPECT_EQ(cover.aEntry[0].nPicture, 12);
        EXPECT_STREQ(cover.aEntry[0].szLabel, "News");
        EXPECT_STREQ(cover.aEntry[0].szDescription, "Today's news");
        EXPECT_STREQ(cover.aEntry[0].szCommand, "news");
        // The record fills only the first frame; the unused second one must read as empty.
        EXPECT_EQ(fb.p->aFrame[1].nEntries, 0);
        // The same fields at their byte offsets.
        const auto* bytes = reinterpret_cast<const unsigned char*>(fb.p);
        // Offset 1432 is where aFrame[0] starts and 324 is where its first entry starts within the
        // frame. Within the entry the picture is at 0, the label at 20 and the description at 84.
        // The two number checks read just the low byte, so they count on little-endian storage.
        EXPECT_EQ(bytes[1432 + 2], 1);                          // cover nEntries
        EXPECT_EQ(bytes[1432 + 324 + 0], 12);                   // cover entry 0 nPicture
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 1432 + 324 + 20), "News");
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 1432 + 324 + 84), "Today's news");
    }
    // Starting a new session must not touch a block the client holds. GlobalSize serves as the
    // test for life here: it gives 0 for a freed handle.
    INITVIDPARSE();
    EXPECT_NE(zlv::GlobalSize(h), 0u) << "the client's block survives the next session";
    zlv::GlobalFree(h);
}

TEST(Frames, AutoKeywordAndNewUser) {
    // With a keyword stored beforehand, the same page makes the parser send it instead of opening
    // the password dialog.
    vpt::Run run = Execute({Q(ReqSetAutoKeyword, 0, "secret"), R(FramesPage(kExample))});
    EXPECT_EQ(run.log, (Log{"busy", "status SessionUp (1039)", "send secret", "key Send"}));
    run = Execute({R(FramesPage(kExample, '\''))});
    EXPECT_EQ(run.log, (Log{"busy", "ready", "dialog NewUser (1001)"}));
}

TEST(Frames, SplitAtEveryPosition) {
    // Needs no GlobalFree of its own, since ExpectTranscript releases the frames block of every
    // run it makes.
    ExpectTranscript(Case{"Frames", {R(FramesPage(kExample) + "x" + Marker('_', '_'))},
                          {"busy", "ready", "dialog Password (1006)", "status CoverPage (1004)", "menu Frames (1003)", "ready"}});
}

TEST(Frames, SecondRecordFreesFirstSubmenusAndUnclaimedBlock) {
    zlv::GlobalHandle first[3] = {};
    zlv::GlobalHandle firstFrames = 0;
    // The handles are copied between the two records because the second one overwrites the
    // parser's fields; afterwards the old values could not be looked up.
    vpt::Run run = Execute({R(FramesPage(Submenus(3))), P([&] {
                                 for (int i = 0; i < 3; ++i)
                                     first[i] = vp::g.ahSubmenu[i];
                                 firstFrames = vp::g.hFrames;
                             }),
                            R(FramesPage(Submenus(1)))});
    EXPECT_EQ(vp::g.nSubmenus, 1);
    // This check relies on the old handles not being given out again for the blocks of the second
    // record.
    for (auto h : first)
        EXPECT_EQ(zlv::GlobalSize(h), 0u) << "freed";
    EXPECT_EQ(zlv::GlobalSize(firstFrames), 0u) << "a frames block never handed over is freed";
    Locked<VidMenuFrame> sub(vp::g.ahSubmenu[0]);
    ASSERT_NE(sub.p, nullptr);
    EXPECT_STREQ(sub.p->szTitle, "Dept 0");
}

TEST(Frames, SubmenuCommand) {
    // "submenu02-3" means submenu index 2 with selection 3. The other three are index 3 when only
    // 0 to 2 exist, selection 5, and an index written with one digit. Each of the four still goes
    // through the reset, so the ignored ones leave just its three lines in the log.
    vpt::Run run = Execute({R(FramesPage(Submenus(3))), Q(ReqGotoService, KeywordServiceCommand, "submenu02-3"),
                            Q(ReqGotoService, KeywordServiceCommand, "submenu03-1"),
                            Q(ReqGotoService, KeywordServiceCommand, "submenu01-5"),
                            Q(ReqGotoService, KeywordServiceCommand, "submenu1-1")});
    const Log reset = {"status ResetBegin (1014)", "status ClosePanes (1003)", "ready"};
    Log want = {"busy", "ready", "dialog Password (1006)"};
    want.insert(want.end(), reset.begin(), reset.end());
    want.insert(want.end(), {"busy", "menu Submenu (1004)", "ready"});
    for (int i = 0; i < 3; ++i)
        want.insert(want.end(), reset.begin(), reset.end()); // the others are ignored
    EXPECT_EQ(run.log, want);
    ASSERT_EQ(run.menus.size(), 1u);
    // The client gets the parser's own handle, not a copy, and the parser keeps it. A submenu
    // handle must therefore not be freed by the test.
    EXPECT_EQ(run.menus[0].second, vp::g.ahSubmenu[2]);
    Locked<VidMenuFrame> sub(vp::g.ahSubmenu[2]);
    ASSERT_NE(sub.p, nullptr);
    EXPECT_EQ(sub.p->nSelected, 3);
    EXPECT_STREQ(sub.p->szTitle, "Dept 2");
    EXPECT_EQ(sub.p->aEntry[0].nPicture, 42);
    EXPECT_STREQ(sub.p->aEntry[0].szCommand, "cmd2");
}

// Records that announce more than the blocks hold fill them and ignore the excess; the items
// after the excess are still read in their place.
TEST(Frames, ExcessCountsIgnored) {
    // Announces 3 frames, 22 submenus and 20 entries in the first frame, of which 2, 20 and 16 are
    // kept.
    std::string rec = "h|FRAMES|3|t|0|SUBMENUS|22|0|0|m|d|c|FRAME|20|Cover|";
    for (int i = 0; i < 20; ++i)
        rec += std::to_string(i) + "|" + std::to_string(i) + "|L|D|c|";
    rec += "FRAME|1|Second|0|0|L|D|c|FRAME|1|Third|0|0|L|D|c|";
    for (int i = 0; i < 22; ++i)
        rec += "s|1|S" + std::to_string(i) + "|0|0|L|D|" + std::string(30, 'k') + "|";
    vpt::Run run = Execute({R(FramesPage(rec) + "x" + Marker('_', '_'))});
    zlv::GlobalHandle h = HandedOver(run, MenuFrames);
    {
        // The inner scope ends the lock before the block is freed at the end of the test.
        Locked<VidFramesBlock> fb(h);
        ASSERT_NE(fb.p, nullptr);
        EXPECT_EQ(fb.p->nFrames, 2);
        EXPECT_EQ(fb.p->aFrame[0].nEntries, 16);
        // Entry i carries picture i, so 15 in the last place shows that the first 16 entries were
        // kept in order.
        EXPECT_EQ(fb.p->aFrame[0].aEntry[15].nPicture, 15);
        EXPECT_STREQ(fb.p->aFrame[1].szTitle, "Second");
    }
    EXPECT_EQ(vp::g.nSubmenus, 20);
    Locked<VidMenuFrame> last(vp::g.ahSubmenu[19]);
    ASSERT_NE(last.p, nullptr);
    // S19 at index 19 proves that the four extra entries and the third frame were read past; had
    // they not been, the submenu titles would be out of step.
    EXPECT_STREQ(last.p->szTitle, "S19");
    EXPECT_EQ(std::strlen(last.p->aEntry[0].szCommand), 15u) << "cut to its 16-byte field";
    zlv::GlobalFree(h);
}

TEST(Frames, MissingKeywordsAndItems) {
    // Without the FRAMES keyword the block is still made and handed over, with the heading filled
    // in and both counts at zero.
    vpt::Run run = Execute({R(FramesPage("only a heading|")), R("x" + Marker('_', '_'))});
    zlv::GlobalHandle h = HandedOver(run, MenuFrames);
    Locked<VidFramesBlock> fb(h);
    ASSERT_NE(fb.p, nullptr);
    EXPECT_STREQ(fb.p->szFramesHeading, "only a heading");
    EXPECT_EQ(fb.p->nFrames, 0);
    EXPECT_EQ(vp::g.nSubmenus, 0);
    zlv::GlobalUnlock(h);
    zlv::GlobalFree(h);
}

TEST(Frames, CloseFreesEverythingTheParserHolds) {
    // Closing first takes the parser's own blocks out of the baseline, so the later difference
    // counts just what this run allocates.
    CLOSEVIDPARSE();
    std::size_t baseline = zlv::GlobalLiveBlocks();
    // The cover marker is left out on purpose: the frames block is then still the parser's and
    // counts among the 7 blocks that closing must free.
    Execute({R(FramesPage(Submenus(4)))});
    EXPECT_EQ(zlv::GlobalLiveBlocks(), baseline + 2 + 1 + 4) << "work blocks, frames block, submenus";
    CLOSEVIDPARSE();
    EXPECT_EQ(zlv::GlobalLiveBlocks(), baseline);
    INITVIDPARSE();
}

TEST(Frames, FormBlockHandedOverAndFreed) {
    const std::string list = "BSEARCH|1|Heading|Second text|4|9|Label|Desc|find|";
    std::size_t before = 0, after = 0;
    vpt::Run run = Execute({P([&] {
        before = zlv::GlobalLiveBlocks();
        // The length includes the terminating NUL, as does the 9 for the eight characters of
        // "OTHER|1|". That second record has the wrong keyword and must produce no data line.
        vp::ReadFormBlock(list.c_str(), list.size() + 1);
        vp::ReadFormBlock("OTHER|1|", 9);
        after = zlv::GlobalLiveBlocks();
    })});
    EXPECT_EQ(run.log, (Log{"data FormBlock (1074) 0 block"}));
    ASSERT_EQ(run.formBlocks.size(), 1u);
    EXPECT_EQ(run.formBlocks[0], "1|Heading|Second text|4,9,Label,Desc,find");
    // The block is already gone when the call returns, so its content can be checked only through
    // the text that the data callback rendered during the call.
    EXPECT_EQ(after, before);
}

} // namespace
