// The files the departments offer from their own lists, apart from the Downloads list: the TV
// crosswords of the week, laid out by the crossword game's generator from word lists kept here.
#include <string_view>

#include "generator.h"
#include "zlvhost/files.h"

namespace zlvhost::files {

namespace {

// Turns fixed lists of answers and clues into crossword files that a caller can list or look up by
// name. The data starts as text in a constant table, is parsed, laid out and encoded once per
// list, and then lives in a static list of files built on the first request. The lookup searches
// that list together with the offered files and the shop pictures, and hands back a pointer into
// whichever list held the match.
struct PuzzleList {
    // FindFile compares this name exactly, capitals included, and takes the first match, so a name
    // already used in an earlier list would hide this one.
    const char* name;
    // Starts with the file name padded to 13 columns, so that the titles line up under each other:
    // "kids.xwd" takes five blanks, "sports.xwd" three.
    const char* title;
    // A full sentence with its stop, because DepartmentFiles appends another sentence straight
    // after it.
    const char* about;
    // One entry to a line: the answer, a bar, the clue, then a newline.
    const char* words;
};

const PuzzleList kPuzzles[] = {
    {"soaps.xwd", "soaps.xwd    TV crossword: the soaps", "A TV crossword about the daytime dramas.",
     "AMNESIA|What the heroine always suffers from after the crash\n"
     "WEDDING|Ceremony that never ends without an objection\n"
     "TWIN|The evil one turns up in sweeps week\n"
     "CLIFFHANGER|Friday's ending that keeps you waiting\n"
     "DAYTIME|When the dramas are on the air\n"
     "RECAP|Summary of the week for those who missed it\n"
     "AFFAIR|Secret romance behind closed doors\n"
     "HOSPITAL|Where half the town seems to work\n"
     "VILLAIN|Character everyone loves to hate\n"
     "SECRET|Every family in town is hiding one\n"
     "DIARY|Book of secrets someone always finds\n"
     "RIVAL|The other woman, or the other man\n"
     "BABY|Whose is it? Find out after the break\n"},
    {"sports.xwd", "sports.xwd   TV crossword: sports", "A TV crossword for the sports fan.",
     "REPLAY|The goal again, in slow motion\n"
     "HALFTIME|Break between the two periods\n"
     "ANNOUNCER|Voice that calls the game\n"
     "STADIUM|Where the crowd watches in person\n"
     "OVERTIME|Extra play after a tie\n"
     "HIGHLIGHTS|The best moments of the match\n"
     "SCORE|The numbers in the corner of the screen\n"
     "PLAYOFFS|Games that decide the season\n"
     "REFEREE|Official with the whistle\n"
     "ROOKIE|Player in the first season\n"
     "TEAM|Players on the same side\n"
     "COACH|Who shouts from the bench\n"
     "GOAL|What the crowd cheers for\n"},
    {"movies.xwd", "movies.xwd   TV crossword: movies", "A TV crossword about films on television.",
     "PREMIERE|First showing of a film\n"
     "SEQUEL|Part two of a story\n"
     "WESTERN|Film of cowboys and the frontier\n"
     "CREDITS|Names that roll at the end\n"
     "MATINEE|Afternoon showing\n"
     "POPCORN|Snack for a movie night\n"
     "DIRECTOR|Who calls action on the set\n"
     "TRAILER|Preview of coming attractions\n"
     "STUNT|Dangerous scene done by a double\n"
     "CLASSIC|Old film everyone should see\n"
     "SCRIPT|Pages the actors learn\n"
     "EXTRA|Face in the crowd scene\n"
     "OSCAR|Golden statue for the best\n"},
    {"kids.xwd", "kids.xwd     TV crossword: kids' TV", "A TV crossword about the cartoons and kids' shows.",
     "CARTOON|Drawn show for Saturday mornings\n"
     "PUPPET|Character worked by a hand inside\n"
     "CEREAL|Breakfast eaten in front of the set\n"
     "SUPERHERO|Caped character who saves the day\n"
     "ALPHABET|Letters a learning show teaches\n"
     "CLOWN|Circus performer with a red nose\n"
     "DINOSAUR|Prehistoric star of many shows\n"
     "SIDEKICK|The hero's loyal helper\n"
     "THEME|Song you hum all day\n"
     "ROBOT|Metal friend from the future\n"
     "TOYS|What the ads between cartoons sell\n"
     "MAGIC|Tricks of the wizard\n"
     "ZOO|Where the animal show films\n"},
    {"comedy.xwd", "comedy.xwd   TV crossword: sitcoms", "A TV crossword about the sitcoms.",
     "SITCOM|Comedy about the same family week after week\n"
     "LAUGHTRACK|Recorded laughter behind the jokes\n"
     "PUNCHLINE|End of the joke\n"
     "NEIGHBOR|Character who walks in without knocking\n"
     "SPINOFF|New show built around a side character\n"
     "RERUN|Episode shown again in summer\n"
     "AUDIENCE|People watching the taping\n"
     "CATCHPHRASE|Line the star says every week\n"
     "PILOT|First episode made to sell the show\n"
     "SKETCH|Short comic scene\n"
     "JOKE|What the comic tells\n"
     "COUCH|Where the family sits in the opening\n"
     "ROOMMATE|Who shares the apartment\n"},
};

// Parses the list, generates the layout and encodes it. An empty string means that one of the
// first two steps failed; the error text stays here and goes no further.
std::string PuzzleBytes(const PuzzleList& list) {
    std::vector<zlvcp::WordClue> words;
    zlvcp::Puzzle puzzle;
    std::string error;
    // The order matters: the generator runs only when parsing succeeded, since it works on the
    // words that parsing filled in.
    if (!zlvcp::ParseWordList(list.words, &words, &error) || !zlvcp::GeneratePuzzle(words, 13, &puzzle, nullptr, &error))
        return {};
    // Set before Encode, because the encoded bytes are returned at once and a later change would
    // not reach them.
    puzzle.SetProject(4);
    return puzzle.Encode();
}

} // namespace

const std::vector<File>& DepartmentFiles() {
    // The static is initialised by the first call, and the language makes other threads wait for
    // it. Later calls return the same vector, so references and pointers into it stay good.
    static const std::vector<File> files = [] {
        std::vector<File> v;
        for (const PuzzleList& p : kPuzzles)
            v.push_back({p.name, p.title,
                         std::string(p.about) + " Save it in your clips folder, then play it with Crosswords in the "
                                                "Accessories menu.",
                         PuzzleBytes(p)});
        return v;
    }();
    return files;
}

const File* FindFile(std::string_view name) {
    // All three lists are fetched before the first comparison, so the first lookup also builds the
    // puzzles and the pictures, even for a name found in the first list.
    for (const auto* list : {&Offered(), &DepartmentFiles(), &ShopPictures()})
        for (const File& f : *list)
            if (f.name == name) return &f;
    // Null means that no list has the name, so callers must test the result.
    return nullptr;
}

} // namespace zlvhost::files
