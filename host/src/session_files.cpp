// The session's files area: the list of files, a file's download description, and the transfer
// that holds the line until it ends.
#include "zlvhost/session.h"

#include <algorithm>
#include "text_util.h"

namespace zlvhost {

namespace {
std::string FileCode(int index) {
    char code[16];
    std::snprintf(code, sizeof code, "F%04d", (index + 1) % 10000);
    return code;
}
int FileFromCode(const std::string& text) {
    if (text.size() != 5 || (text[0] != 'F' && text[0] != 'f') || !AllDigits(text.substr(1))) return -1;
    return std::stoi(text.substr(1)) - 1;
}
bool IsProtocolByte(char c) { return c == files::kCAN || c == files::kNAK || c == files::kACK; }
} // namespace

bool Session::FilesKeyword(const std::string& lowerText, Output& out) {
    if (lowerText != "files" && lowerText != "download" && lowerText != "downloads") return false;
    ShowFiles(out, 0);
    return true;
}

void Session::ShowFiles(Output& out, int page) {
    m_page = Page::Files;
    const auto& offered = files::Offered();
    const int pages = std::max(1, pages::HitListPageCount(static_cast<int>(offered.size())));
    m_filesPage = std::clamp(page, 0, pages - 1);
    pages::HitListPage p;
    p.kind = pages::HitListKind::General;
    p.title = "Downloads";
    p.description = "Photos, sounds and records to download.";
    p.total = static_cast<int>(offered.size());
    p.page = m_filesPage;
    for (int i = m_filesPage * pages::kHitsPerPage;
         i < static_cast<int>(offered.size()) && i < (m_filesPage + 1) * pages::kHitsPerPage; ++i)
        p.entries.push_back({FileCode(i), offered[static_cast<std::size_t>(i)].title});
    vtx::PageWriter w;
    pages::WriteHitListPage(w, p);
    out.bytes += w.Take();
}

void Session::ShowFileDescription(Output& out, const files::File& file, bool fromDepartment) {
    m_page = Page::FileDescription;
    m_fileShown = &file;
    m_fileFromDepartment = fromDepartment;
    vtx::PageWriter w;
    files::WriteDescriptionPage(w, file);
    out.bytes += w.Take();
}

bool Session::HandleFiles(const std::string& text, int key, Output& out) {
    const int count = static_cast<int>(files::Offered().size());
    // A star before Index or Guide goes home or to the guide, as from any page.
    if (text == "*" && key != kKeyRepeat) return false;
    if (m_page == Page::Files) {
        if (key == kKeySend && !text.empty()) {
            // A line's code, or its number on the page shown (from 1).
            int file = FileFromCode(text);
            if (file < 0 && AllDigits(text)) file = m_filesPage * pages::kHitsPerPage + std::stoi(text) - 1;
            if (file >= 0 && file < count) {
                m_file = file;
                ShowFileDescription(out, files::Offered()[static_cast<std::size_t>(file)], false);
            }
            else if (!Keyword(text, out)) Message(out, "Choose a file of the list");
            return true;
        }
        const int pages = pages::HitListPageCount(count);
        if (key == kKeyNext) {
            if (m_filesPage + 1 < pages) ShowFiles(out, m_filesPage + 1);
            else Message(out, "This is the last page of the list");
        } else if (key == kKeyBack && m_filesPage > 0) {
            ShowFiles(out, m_filesPage - 1);
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowHome(out);
        } else {
            ShowFiles(out, m_filesPage);
        }
        return true;
    }
    if (m_page == Page::FileDescription) {
        if (text == "*" && key == kKeyRepeat) {
            // Receive: the block count, then the blocks once the client asks for the first.
            const files::File& f = *m_fileShown;
            m_page = Page::FileTransfer;
            vtx::PageWriter w;
            files::WriteBlockCountLine(w, files::BlockCount(f.bytes.size()), f.name);
            out.bytes += w.Take();
            m_sender = std::make_unique<files::Sender>(f.bytes, files::CurrentFaults());
            return true;
        }
        if (key == kKeySend && !text.empty()) {
            if (!Keyword(text, out)) Message(out, "Choose Receive or Cancel");
            return true;
        }
        // Cancel (the Guide key) and every other key: back to the page of the list it came from.
        if (m_fileFromDepartment) ShowDepartment(out, m_departmentPage);
        else ShowFiles(out, m_file / pages::kHitsPerPage);
        return true;
    }
    return false;
}

void Session::FeedTransfer(std::string_view bytes, Output& out) {
    if (!m_sender) {
        // Protocol bytes that were on their way when the transfer ended (the client's second and
        // third CAN) are not requests.
        std::size_t skip = 0;
        while (skip < bytes.size() && IsProtocolByte(bytes[skip])) ++skip;
        if (skip == bytes.size()) return;
        m_afterTransfer = false;
        Output rest = Feed(bytes.substr(skip));
        out.bytes += rest.bytes;
        out.hangUp = out.hangUp || rest.hangUp;
        return;
    }
    files::Sender::Output so = m_sender->Feed(bytes);
    out.bytes += so.bytes;
    if (so.hangUp) {
        // The line drops in the middle of a block (an injected fault).
        m_sender.reset();
        out.hangUp = true;
        SignOffCommunity();
        if (m_signedOn && m_svc.online) m_svc.online->Remove(m_name);
        m_signedOn = false;
        m_page = Page::Ended;
        return;
    }
    if (so.over) {
        m_sender.reset();
        m_afterTransfer = true;
        ShowHome(out);
    }
}

} // namespace zlvhost
