// The help viewer and where the help book is looked for.
#include "platform/ui/wx/wx_help.h"

#include "platform/dos/dos_path.h"
#include "platform/ui/wx/wx_message_box.h"
#include "platform/user/help.h"
#include "platform/user/help_book.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/display.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/sstream.h>
#include <wx/treectrl.h>

namespace {

// The contents pane wide enough for its longest title, so that none is cut, and the frame
// wide enough for the pane and a page beside it, within the screen; the book's own root is
// the title of the book, whose pages hang below it.
void FitContents(wxHtmlHelpFrame& frame) {
    wxHtmlHelpWindow* window = frame.GetHelpWindow();
    if (window == nullptr || window->GetTreeCtrl() == nullptr ||
        window->GetSplitterWindow() == nullptr) {
        return;
    }
    wxTreeCtrl* tree = window->GetTreeCtrl();
    int widest = 0;
    std::vector<std::pair<wxTreeItemId, int>> items;
    if (tree->GetRootItem().IsOk())
        items.emplace_back(tree->GetRootItem(), 0);
    while (!items.empty()) {
        const auto [item, depth] = items.back();
        items.pop_back();
        const int indent = static_cast<int>(tree->GetIndent()) * (depth + 2);
        widest = std::max(widest, tree->GetTextExtent(tree->GetItemText(item)).x + indent);
        // A hidden root is always open; the tree refuses to be asked to open it.
        if (item != tree->GetRootItem() || !tree->HasFlag(wxTR_HIDE_ROOT))
            tree->Expand(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            items.emplace_back(child, depth + 1);
        }
    }
    const int pane = widest + tree->GetCharWidth() * 4;
    const wxRect screen = wxDisplay(&frame).GetClientArea();
    // Beside the pane, a page as wide as a line of some seventy characters.
    const int page = tree->GetCharWidth() * 72;
    const wxSize size(std::min(std::max(frame.GetSize().x, pane + page), screen.width),
                      std::min(std::max(frame.GetSize().y, pane * 2), screen.height));
    frame.SetSize(size);
    frame.Layout();
    window->GetSplitterWindow()->SetSashPosition(std::min(pane, size.x / 2));
}

// The frame is made whole before it is shown. The viewer lays out only the navigation page
// it shows, so the others would meet their first allocation with their lists at the
// default size, too small for the lists' scroll bars; and a frame shown before its size was
// settled is first drawn at a placeholder size of two by one pixels while the window
// manager is asked for the size of its border, too small for the toolbar. The toolkit
// reports both on standard error. So the frame takes its size here, every page is laid out
// at the notebook's size, and the client size is settled; the toolkit then gives each page
// its final size.
class BookController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        frame->Layout();
        FitContents(*frame);
        if (auto* pages = dynamic_cast<wxNotebook*>(frame->FindWindow(wxID_HTML_NOTEBOOK))) {
            for (std::size_t page = 0; page < pages->GetPageCount(); ++page)
                pages->GetPage(page)->SetSize(pages->GetClientSize());
        }
        frame->SetClientSize(frame->GetClientSize());
        return frame;
    }
};

struct HelpState {
    std::unique_ptr<wxHtmlHelpController> controller;
    std::string book;                   // host path of the book the controller holds
    std::map<DWORD, wxString> contexts; // context number -> page, from the project's maps
};

HelpState& State() {
    static HelpState state;
    return state;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A bare name is looked for in the help book's folders, as WinHelp looks along the program's
// path; a name with a folder is a DOS path.
std::optional<std::string> FindBook(std::string_view helpFile) {
    const std::string name(helpFile);
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::optional<std::string> host = HostPathOf(name);
        if (host && IsFile(*host))
            return host;
        return std::nullopt;
    }
    for (const std::string& folder : HelpBookFolders()) {
        const std::string exact = folder + "/" + name;
        if (IsFile(exact))
            return exact;
        // The DOS view finds the book whatever the case of its host name.
        if (std::optional<std::string> dos = DosPathOfHost(folder)) {
            std::optional<std::string> host = HostPathOf(*dos + "\\" + name);
            if (host && IsFile(*host))
                return host;
        }
    }
    return std::nullopt;
}

// The project's [MAP] ("#define IDH_OPTIONS 17") and [ALIAS] ("IDH_OPTIONS=options.htm")
// sections give each context number its page.
std::map<DWORD, wxString> ReadContexts(const wxString& projectUrl) {
    std::map<DWORD, wxString> contexts;
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(projectUrl));
    if (!file)
        return contexts;
    wxStringOutputStream text;
    file->GetStream()->Read(text);
    std::map<wxString, unsigned long> numbers;
    std::map<wxString, wxString> pages;
    wxString section;
    for (wxString line : wxSplit(text.GetString(), '\n')) {
        line.Trim(true).Trim(false);
        if (line.StartsWith("[")) {
            section = line.Upper();
        } else if (section == "[MAP]" && line.StartsWith("#define")) {
            std::vector<wxString> words;
            for (const wxString& word : wxSplit(line, ' ')) {
                if (!word.empty())
                    words.push_back(word);
            }
            unsigned long number = 0;
            if (words.size() == 3 && words[2].ToULong(&number))
                numbers[words[1]] = number;
        } else if (section == "[ALIAS]" && line.Contains("=")) {
            pages[line.BeforeFirst('=').Trim()] = line.AfterFirst('=').Trim(false);
        }
    }
    for (const auto& [name, number] : numbers) {
        if (auto page = pages.find(name); page != pages.end())
            contexts[number] = page->second;
    }
    return contexts;
}

bool LoadBook(const std::string& path) {
    HelpState& state = State();
    if (state.controller && state.book == path)
        return true;
    state.controller = std::make_unique<BookController>(wxHF_DEFAULT_STYLE);
    state.book.clear();
    state.contexts.clear();
    wxLogNull quiet;
    // The book is a zip whatever its extension; its project file inside names the rest.
    const wxString url = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path)));
    wxFileSystem fs;
    const wxString project = fs.FindFirst(url + "#zip:*.hhp", wxFILE);
    if (project.empty() || !state.controller->AddBook(project, false)) {
        state.controller.reset();
        return false;
    }
    state.contexts = ReadContexts(project);
    state.book = path;
    return true;
}

} // namespace

BOOL WxWinHelp(wxWindow* parent, std::string_view helpFile, UINT command, DWORD data) {
    HelpState& state = State();
    if (command == HELP_QUIT) {
        if (state.controller)
            state.controller->Quit();
        return TRUE;
    }
    std::optional<std::string> book = FindBook(helpFile);
    if (!book || !LoadBook(*book)) {
        const std::string text = "Cannot find the help file " + std::string(helpFile) + ".";
        ShowWxMessageBox(parent, text, "Help", MB_OK | MB_ICONEXCLAMATION, nullptr);
        return FALSE;
    }
    bool shown = false;
    if (command == HELP_CONTEXT) {
        auto page = state.contexts.find(data);
        shown = page != state.contexts.end() ? state.controller->Display(page->second)
                                             : state.controller->Display(static_cast<int>(data));
    } else {
        shown = state.controller->DisplayContents();
    }
    return shown ? TRUE : FALSE;
}

void WxHelpShutdown() {
    HelpState& state = State();
    if (state.controller)
        state.controller->Quit();
    state.controller.reset();
    state.book.clear();
}
