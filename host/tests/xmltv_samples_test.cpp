// Real listings files from the XMLTV project's test data (kept outside the project): each loads,
// with its programme count and the fields of one record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "zlvhost/content.h"

#ifndef ZLVHOST_XMLTV_SAMPLES
// Loads a table of XMLTV files one at a time into a new Listings, compares the load report's
// programme counts and first day with what is expected, then searches for one title and looks for
// known texts in the record built from the hit. The folder comes from the environment or from this
// macro, which the build may define, and without a usable folder the test is skipped.
#define ZLVHOST_XMLTV_SAMPLES ""
#endif

namespace zlvhost {
namespace {

// The samples folder: $ZELVO_XMLTV_SAMPLES, else ../shared/xmltv-samples beside the source tree.
std::filesystem::path SamplesDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("ZELVO_XMLTV_SAMPLES"); dir && *dir) return dir;
    return ZLVHOST_XMLTV_SAMPLES;
}

TEST(XmltvSamples, EveryFileLoads) {
    const std::filesystem::path dir = SamplesDir();
    // A mistyped folder shows up as a skip that names the path, not as a failure.
    if (dir.empty() || !std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no XMLTV sample files at \"" << dir.string() << "\" (set ZELVO_XMLTV_SAMPLES)";
    struct Row {
        const char* file;
        int programmes;
        const char* title;               // the record looked at
        std::vector<std::string> fields; // texts its record holds
    };
    const Row rows[] = {
        {"Cast-image-url.xml", 1, "Titanic", {"Year: 1997", "output actor \"role,image,url\""}},
        {"Genres-multiple.xml", 1, "The Flesh and Blood Show", {"Year: 1972"}},
        {"Movie.xml", 1, "The Matrix", {"Year: 1999"}},
        {"Ratings.xml", 4, "Father Ted", {"add ratings - tv series"}},
        {"Show.xml", 3, "Father Ted", {"match on tv series"}},
        {"Title-with-accent.xml", 3, "Madchen in Uniform", {"title has a-umlaut", "Year: 1931"}},
        {"amp.xml", 2, "Ampersand Land", {"& hello && there &amp; everyone < &< <amp;"}},
        {"attrs.xml", 1, "Attrib Rameau", {"Length: 25 minutes"}},
        {"intervals.xml", 6, "Straightforward 'after' but not 'before' 13:30.", {"Length: 20 minutes"}},
        {"length.xml", 1, "News", {"Length: 30 minutes", "Lots of news."}},
        {"simple.xml", 2, "King of the Hill",
         {"Meet the Propaniacs", "Category: animation", "Starring: ~~ ~U Mike Judge ~~ ~U Lane Smith",
          "Bobby tours with a comedy troupe who specialize in propane-related mirth."}},
        {"test.xml", 1, "blah",
         {"Episode: Season 3, Episode 10", "Length: 60 minutes   Year: 1990", "Category: Comedy",
          "Rating: PG (MPAA)   Stars: 3/3", "Blah Blah Blah.", "Director: blah", "Starring: ~~ ~U a ~~ ~U b ~~ ~U c ~~ ~U d ~~ ~U e"}},
        {"test_livre.xml", 1, "GBP", {"Length: 30 minutes"}},
        {"tv_augment_automatic_type_2.xml", 5, "Antiques Roadshow",
         {"Episode: Season 3, Episode 1 of 10", "Rating: PG (BBFC)   Stars: 3/5", "Length: 60 minutes"}},
        {"whitespace.xml", 5, "T", {"Blah."}},
    };
    for (const Row& row : rows) {
        Listings l;
        ListingsOptions options;
        // A fixed day replaces the clock, so the window for the first day checked below is the
        // same on every run.
        options.today = DaysFromDate({2026, 12, 24});
        l.SetOptions(options);
        std::string error;
        // A failed load ends the whole test, so later rows are not tried; the EXPECT checks below
        // let it go on.
        ASSERT_TRUE(l.LoadXmltvFile((dir / row.file).string(), error)) << row.file << ": " << error;
        const ListingsLoadReport& report = l.Reports().at(0);
        EXPECT_EQ(report.programmesLoaded, row.programmes) << row.file;
        EXPECT_EQ(report.programmesRead, row.programmes) << row.file;
        // Whatever year the file was grabbed, its days are this week's.
        EXPECT_LE(report.firstDay, options.today) << row.file;
        // With the check above this leaves seven possible days, today - 6 to today.
        EXPECT_GT(report.firstDay, options.today - 7) << row.file;
        ListingQuery q;
        q.area = 0;
        q.title = row.title;
        std::string record;
        // Titles are compared again for an exact match, and the first such hit supplies the
        // record.
        for (const ListingHit& hit : l.Search(q, report.firstDay))
            if (hit.programme->title == row.title) {
                // The space after each line, matched by the one added to each field below, makes a
                // field end at a word's end ("Year: 1997" would not match "Year: 19975") and still
                // lets the record's last words match.
                for (const auto& line : ListingRecord(Areas()[0], hit)) record += line + " ";
                break;
            }
        ASSERT_FALSE(record.empty()) << row.file << ": no record titled \"" << row.title << "\"";
        for (const auto& field : row.fields)
            EXPECT_NE(record.find(field + " "), std::string::npos) << row.file << ": no \"" << field << "\" in " << record;
    }
}

} // namespace
} // namespace zlvhost
