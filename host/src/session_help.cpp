// The service's help: the guide of the area the member is in (Help > Guide sends "helpnot"), and
// the list of keywords, which also answers a keyword the service does not know.
#include "zlvhost/session.h"

#include "zlvhost/community_pages.h"

namespace zlvhost {

using vtx::PageWriter;

namespace {

// One row of the keyword help. A row describes a keyword but does not make the service answer it,
// so the table must be kept in step with the keyword handling by hand.
struct KeywordHelp {
    const char* word;
    const char* what;
};
// Every keyword a member may type at the index, in the order of the cover page and departments.
constexpr KeywordHelp kKeywordHelp[] = {
    {"zlv_lst", "TV listings: tonight, by date, or search"},
    {"mov_lst", "movies on TV this week"},
    {"spo_lst", "sports on TV this week"},
    {"chi_lst", "children's programmes"},
    {"zlv_ptv", "your personal guide"},
    {"zlv_gtv", "your primetime grid"},
    {"horo1", "horoscopes for the twelve signs"},
    {"soaps", "soap summaries, forum and chat"},
    {"news", "TV news"},
    {"grapevi", "the Grapevine: gossip"},
    {"zlv_shop", "the Zelvo store"},
    {"zlv_csrv", "customer service"},
    {"trivia", "tonight's TV trivia quiz, scored"},
    {"cross_wd", "TV crosswords to download"},
    {"feedback", "tell customer service what you think"},
    {"chat", "chat rooms"},
    {"party", "the party room"},
    {"tlkshow", "the live talk show"},
    {"events", "this week's talk shows and chat events"},
    {"pager", "page a member who is online"},
    {"mail", "your online mail"},
    {"forum", "message boards"},
    {"files", "photos and sounds to download"},
    {"help", "the guide of the area you are in"},
};

// Each row becomes "word: what~~", so the text begins "zlv_lst: TV listings". It is a complete
// text in itself, which lets both callers put their own words in front of it.
std::string KeywordListText() {
    std::string text;
    for (const auto& k : kKeywordHelp) text += std::string(k.word) + ": " + k.what + "~~";
    text += "Type a keyword at the index and SEND.";
    return text;
}

} // namespace

// An empty `unknown` gives the plain list; otherwise the list opens with the word that was
// refused. m_page is not touched, so this method leaves the member on the page he was on.
void Session::ShowKeywordList(Output& out, std::string_view unknown) {
    std::string text;
    // The member's own text goes back to him here, so it is cut to 20 characters and passed
    // through CleanField. Starting at position 0, substr accepts shorter words too: "quiz" stays
    // whole.
    if (!unknown.empty()) text = "\"" + vtx::CleanField(unknown.substr(0, 20)) + "\" is not a keyword of Zelvo Online.~~";
    text += KeywordListText();
    m_afterGuide = true;
    PageWriter w;
    pages::WriteGuidePage(w, "Keywords", text);
    out.bytes += w.Take();
}

// The guide is chosen by the page held from before the index, not by the current one. The cases
// that break fill title and text and share the ending below; the default hands over to ShowGuide
// and returns.
void Session::ShowAreaGuide(Output& out) {
    const Page was = m_pageBeforeIndex;
    std::string title, text;
    switch (was) {
    case Page::ListingsForm:
    case Page::HitList:
        title = "Listings Guide";
        text = "Tonight's Primetime lists the evening's shows in your listing area; Extended Listings any "
               "day of the next two weeks by its calendar; Custom Listings searches by title, a word, a "
               "category, the day of the month or a network.~~Double click a line of the list to read "
               "about the show, and use More for the next page. Add to My Guide keeps a show in your "
               "personal guide.";
        break;
    case Page::Record:
        // All records share one page value, so the origin tells them apart. It is not saved along
        // with the earlier page: what counts is the value m_origin has now. Records from the grid,
        // trivia or a department get the general text.
        if (m_origin == Origin::Horoscope) {
            title = "Horoscopes Guide";
            text = "Choose one of the twelve signs, or Birthday for those born today. Each sign has a new "
                   "text every day of the week.";
        } else {
            title = "Reading a Record";
            text = "The record shows the whole text; scroll to read on. Print, Save and Add to My Guide "
                   "are on the buttons below it, and the list stays open behind it.";
        }
        break;
    case Page::Horoscope:
        title = "Horoscopes Guide";
        text = "Choose one of the twelve signs, or Birthday for those born today. Each sign has a new text "
               "every day of the week.";
        break;
    case Page::GuideSearch:
        title = "Personal Guide";
        text = "Update My Guide asks for today's airings of your favourite shows; Open My Guide shows "
               "them with the listings you picked.";
        break;
    case Page::GridForm:
    case Page::GridList:
        title = "Grid Guide";
        text = "Choose the channels you watch; the grid shows them half hour by half hour. "
               "Choose a box to read about the show.";
        break;
    case Page::TriviaForm:
    case Page::TriviaList:
        title = "Trivia Guide";
        // The number of questions is written out here, while the form takes its count from
        // kTriviaQuestions, so a change there must be made in this text as well.
        text = "Five questions on tonight's shows: read them in the list, type your answers in the form "
               "(a channel by its name or number, a time such as 8:30 PM) and press Search for your "
               "score. The quiz changes every day.";
        break;
    case Page::FeedbackForm:
        title = "Feedback Guide";
        // The range is the one SubmitFeedback accepts; the two must change together.
        text = "Rate Zelvo Online from 1 to 5, say what you like and what we should improve, and press "
               "Search to send it. Customer Service reads every answer.";
        break;
    case Page::Department:
        // Title and description are read from m_department as it stands now, so a new department
        // needs no case of its own here.
        title = m_department.title + " Guide";
        text = m_department.description + "~~Double click a line to read it; More shows the next page. "
               "INDEX brings you back to the index.";
        break;
    case Page::Home:
    case Page::UnderConstruction:
        title = "Zelvo Online Guide";
        text = "Choose a department on the cover page, or type a keyword at the index and SEND.~~" +
               KeywordListText();
        break;
    default: {
        // The community's areas have their own guides.
        const Page now = m_page;
        // m_page is lent the earlier page for the length of the ShowGuide call and then put back,
        // so asking for help does not move the member. Without the last step the next request
        // would be handled as if he were still on the earlier page.
        m_page = was;
        ShowGuide(out);
        m_page = now;
        // Title and text are still empty on this path, so falling through to the shared ending
        // would add an empty guide page.
        return;
    }
    }
    // Set here as in ShowKeywordList, since both answer with a guide page.
    m_afterGuide = true;
    PageWriter w;
    pages::WriteGuidePage(w, title, text);
    out.bytes += w.Take();
}

} // namespace zlvhost
