// A host started on a real listings file of the XMLTV project (kept outside the project; skipped
// without it): the parser's search form finds its programmes, and the record has their length and
// the listing area's local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "parser_client.h"
#include "zlvhost/host.h"

#ifndef ZLVHOST_XMLTV_SAMPLES
#define ZLVHOST_XMLTV_SAMPLES ""
#endif

namespace zlvhost {
namespace {

using testing::ParserClient;

TEST(SampleListings, SearchFindsTheFileWithLengthsAndZones) {
    const char* env = std::getenv("ZELVO_XMLTV_SAMPLES");
    const std::filesystem::path file =
        std::filesystem::path(env && *env ? env : ZLVHOST_XMLTV_SAMPLES) / "tv_augment_automatic_type_2.xml";
    if (!std::filesystem::is_regular_file(file)) GTEST_SKIP() << "no XMLTV sample file " << file.string();
    char dir[] = "/tmp/zlvhost-samples-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    HostOptions o;
    o.dataDir = dir;
    o.passwordIterations = 1000;
    o.xmltvFiles = {file.string()};
    Host host;
    std::string error;
    ASSERT_TRUE(host.Open(o, error)) << error;
    host.AccountStore().CreateMember("tester", "pw1234");
    Session session(host.SharedServices());
    ParserClient c([&session](const std::string& bytes) { return session.Feed(bytes).bytes; });
    c.BeginSession("tester", "pw1234");
    c.Receive(session.Start().bytes);
    ASSERT_EQ(session.CurrentPage(), Session::Page::Home);

    // Five one-hour programmes from noon British summer time: 7 AM in New York.
    c.Request(ReqGotoService, KeywordServiceCommand, "zlv_lst0");
    const std::vector<std::string> fields = {"antiques", "", "", "", ""};
    for (std::size_t i = 0; i < fields.size(); ++i) c.Request(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
    c.Request(ReqSubmitForm, 0, "");
    ASSERT_EQ(session.CurrentPage(), Session::Page::HitList);
    // The list: each airing's heading (its time), then its line.
    const std::vector<std::string> rows = c.DataTexts(1004);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_NE(rows[0].find(" 7:00 AM"), std::string::npos) << rows[0];
    EXPECT_NE(rows[8].find("11:00 AM"), std::string::npos) << rows[8];
    EXPECT_EQ(rows[1], "~K 2 ~L Antiques Roadshow");
    c.ClearLog();
    c.Request(ReqSelectItem, 1, rows[1].c_str());
    std::string record;
    for (const auto& t : c.DataTexts(1005)) record += t + " ";
    EXPECT_NE(record.find("Length: 60 minutes"), std::string::npos) << record;
    EXPECT_NE(record.find("Season 3, Episode 1 of 10"), std::string::npos) << record;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zlvhost
