// Feeds every real Minitel page of the corpus through the library, as the link does (blocks of at
// most 128 bytes), with the collectors of this library armed in turn: nothing may crash, read or
// write out of bounds (run under the sanitizers too), or leave blocks behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "state.h"
#include "zlv/atomic_file.h"
#include "zlv/global_memory.h"

namespace {

// The corpus lies beside the checkout (../shared/corpus); a checkout elsewhere skips these cases.
#define SKIP_WITHOUT_CORPUS()                                                                          \
    if (!std::filesystem::is_directory(ZELVO_CORPUS_DIR))                                              \
    GTEST_SKIP() << "no page corpus at " << ZELVO_CORPUS_DIR

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ZELVO_CORPUS_DIR, ec))
        if (e.is_regular_file())
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A client that answers some callbacks with further requests, as the real windows do.
int Send(const char*, std::uint16_t count) { return count; }
int SetData(std::uint16_t id, std::uint16_t, const char* text) {
    if (id == DataHitEntry || id == DataListingEntry)
        SENDDATA(ReqSelectItem, 0, text);
    return 0;
}
int SetStatus(std::uint16_t code) {
    if (code == StatusReady)
        SENDDATA(ReqTick, 0, nullptr);
    return 0;
}

void Feed(const std::string& bytes) {
    for (std::size_t pos = 0; pos < bytes.size(); pos += 128) {
        auto n = static_cast<std::uint16_t>(std::min<std::size_t>(128, bytes.size() - pos));
        MINITELTOGUI(bytes.data() + pos, n);
        SENDDATA(ReqTick, 0, nullptr);
    }
}

TEST(Corpus, EveryPageWithEachCollectorArmed) {
    SKIP_WITHOUT_CORPUS();
    const auto files = CorpusFiles();
    ASSERT_FALSE(files.empty()) << ZELVO_CORPUS_DIR;
    const std::vector<std::function<void()>> arms = {
        [] {},
        [] { vp::g.nRecordState = 3; },
        [] { vp::g.nRecordState = 1; vp::g.nListingState = -1; },
        [] { vp::g.nListingState = 1; vp::g.nListingKind = 1; },
        [] { vp::g.nListingState = 4; vp::g.nListingKind = 2; },
        [] { vp::g.col.nFramesState = 2; },
        [] { vp::g.nFormState = 1; vp::g.nFormFields = 6; },
        [] { vp::g.nPieceState = 1; vp::g.nPieceTotal = 2000; vp::g.nPieceSize = 230; },
    };
    CLOSEVIDPARSE();
    std::size_t baseline = zlv::GlobalLiveBlocks();
    std::size_t bytes = 0;
    for (const auto& arm : arms) {
        for (const auto& path : files) {
            std::string page;
            ASSERT_TRUE(zlv::ReadWholeFile(path, page)) << path;
            bytes += page.size();
            INITVIDPARSE();
            SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(Send));
            SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(SetData));
            SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(SetStatus));
            arm();
            Feed(page);
            EXPECT_LE(vp::g.nBufLen, vp::kRecordSize) << path;
            EXPECT_LE(vp::g.nListCount, static_cast<std::int16_t>(vp::kListEntries)) << path;
            CLOSEVIDPARSE();
            EXPECT_EQ(zlv::GlobalLiveBlocks(), baseline) << path;
        }
    }
    EXPECT_GT(bytes, 0u);
}

TEST(Corpus, WholeCorpusAsOneSession) {
    SKIP_WITHOUT_CORPUS();
    std::string all;
    for (const auto& path : CorpusFiles()) {
        std::string page;
        ASSERT_TRUE(zlv::ReadWholeFile(path, page));
        all += page;
    }
    CLOSEVIDPARSE();
    std::size_t baseline = zlv::GlobalLiveBlocks();
    INITVIDPARSE();
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(SetData));
    Feed(all);
    CLOSEVIDPARSE();
    EXPECT_EQ(zlv::GlobalLiveBlocks(), baseline);
}

} // namespace
