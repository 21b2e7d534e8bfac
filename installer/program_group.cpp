// The Program Manager group: the question, the DDE conversation and its six commands.
#include "common/text_builder.h"
#include "installer/installer.h"
#include "platform/dde/proc_instance.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Commands go out in buffers of at least this many bytes; a longer one goes out whole, since a
// cut command loses its closing brackets and is ignored.
constexpr std::size_t kCommandBytes = 122;

// Program Manager ending the conversation ends the installer.
HDDEDATA ProgmanCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    // Other transaction types fall through to the null answer, so a disconnect is the one event
    // that acts here. PostQuitMessage makes GetMessage in RunSetwise's loop return false.
    if (type == XTYP_DISCONNECT) {
        PostQuitMessage(0);
    }
    return nullptr;
}

// Makes two passes: the first adds up the pieces so that the builder starts with room for the
// whole command. "[ShowGroup(" with the quoted group name and ")]" needs 11 + 27 + 2 = 40.
std::string Command(std::initializer_list<std::string> pieces) {
    std::size_t length = 0;
    for (const std::string& piece : pieces) {
        length += piece.size();
    }
    // The builder's size is 16 bits wide. Without the cap the cast would wrap, and a length of
    // 65540 would ask for 4.
    TextBuilder text(static_cast<std::uint16_t>(std::min<std::size_t>(length, UINT16_MAX)));
    for (const std::string& piece : pieces) {
        text.AppendText(piece.c_str());
    }
    return text.Text();
}

// Expects at least one item. Two failures read "helpfile.wri, readme.txt", with no comma before
// the first.
void ReportItemsNotMade(const Installer& installer, const std::vector<std::string>& items) {
    std::string text = "Program Manager Could Not Make These Items Of The Group " +
                       std::string(MakerName) + " - " + ProductName + ": ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ", ") + items[i];
    }
    MessageBox(installer.Welcome, text, "Group Not Complete", MB_OK | MB_ICONEXCLAMATION);
}

// PostQuitMessage only queues the end of the message loop, so a caller must still return by
// itself. What it has already created stays recorded in installer.Progman.
void GiveUp(const Installer& installer, const char* text) {
    MessageBox(installer.Welcome, text, AppName, MB_OK | MB_ICONSTOP);
    PostQuitMessage(0);
}

} // namespace

void AskForProgramGroup(Installer& installer) {
    TextBuilder question(100);
    question.AppendText("Do You Wish To Create A Program Manager Group And Icon For ");
    question.AppendText(ProductName);
    question.AppendText(" ?");
    if (MessageBox(installer.Welcome, question.Text(), "Create Group?",
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CreateProgramGroup(installer);
        return;
    }
    TextBuilder text(220);
    text.AppendText("The Files For ");
    text.AppendText(ProductName);
    text.AppendText(" Have Been Placed In The ");
    text.AppendText(installer.InstallDirectory.c_str());
    text.AppendText(" Directory.  You May Install The Program Manually Using");
    text.AppendText(" The Standard Windows Procedures - See Your Windows Users");
    text.AppendText(" Guide For More Detailed Information.");
    MessageBox(installer.Welcome, text.Text(), "Windows Group Not Created",
               MB_OK | MB_ICONINFORMATION);
}

// The order matters: Program Manager adds an item to the active group, so the group is created and
// shown before the first AddItem. The first two commands carry no item title, which keeps them out
// of the list of items not made.
std::vector<GroupCommand> ProgramGroupCommands(const Installer& installer) {
    const std::string group = std::string("\"") + MakerName + " - " + ProductName + "\"";
    const std::string dir = JoinPath(installer.InstallDirectory, "");
    const std::string& windows = installer.WindowsDirectory;
    return {
        {Command({"[CreateGroup(", group, ")]"}), ""},
        {Command({"[ShowGroup(", group, ")]"}), ""},
        {Command({"[AddItem(", dir, "DIRSYN42", ".EXE, ", ProductName, ")]"}), ProductName},
        {Command({"[AddItem(", windows, "\\WRITE.EXE ", dir, "HELPFILE.WRI, helpfile.wri)]"}),
         "helpfile.wri"},
        {Command({"[AddItem(", windows, "\\NOTEPAD.EXE ", dir, "REGISTER.TXT, register.txt)]"}),
         "register.txt"},
        {Command({"[AddItem(", windows, "\\NOTEPAD.EXE ", dir, "README.TXT, readme.txt)]"}),
         "readme.txt"},
    };
}

// Each handle goes into installer.Progman as soon as it exists, so that EndProgmanConversation can
// release a setup that stopped halfway. Outside protected mode, or without a callback instance, it
// returns with no message.
void CreateProgramGroup(Installer& installer) {
    if ((GetWinFlags() & WF_PMODE) == 0) {
        return;
    }
    ProgmanConversation& progman = installer.Progman;
    progman.callback = MakeProcInstance(&ProgmanCallback, 0);
    if (progman.callback == nullptr) {
        return;
    }
    if (DdeInitialize(&progman.instance, progman.callback, APPCMD_CLIENTONLY, 0) !=
        DMLERR_NO_ERROR) {
        // Zero marks that there is nothing to uninitialize later.
        progman.instance = 0;
        GiveUp(installer, "Can't initialize!");
        return;
    }
    progman.service = DdeCreateStringHandle(progman.instance, "Progman", CP_WINANSI);
    progman.topic = DdeCreateStringHandle(progman.instance, "Progman", CP_WINANSI);
    if (progman.service == nullptr || progman.topic == nullptr) {
        GiveUp(installer, "Can't create strings!");
        return;
    }
    progman.conversation = DdeConnect(progman.instance, progman.service, progman.topic, nullptr);
    if (progman.conversation == nullptr) {
        GiveUp(installer, "Can't start conversation!");
        return;
    }
    // Program Manager's answer tells which items it could not make, so none is missing in
    // silence.
    std::vector<std::string> notMade;
    for (const GroupCommand& command : ProgramGroupCommands(installer)) {
        // The extra byte keeps a terminating zero after the text: 40 characters go out in 122
        // bytes, 130 characters in 131.
        std::vector<BYTE> buffer(std::max(kCommandBytes, command.text.size() + 1), 0);
        std::memcpy(buffer.data(), command.text.data(), command.text.size());
        // Waits up to 1000 milliseconds for each command. A null result covers a refusal as well
        // as a timeout, and the loop goes on with the remaining commands either way.
        HDDEDATA done = DdeClientTransaction(buffer.data(), static_cast<DWORD>(buffer.size()),
                                             progman.conversation, nullptr, CF_TEXT, XTYP_EXECUTE,
                                             1000, nullptr);
        if (done == nullptr && !command.item.empty()) {
            notMade.push_back(command.item);
        }
    }
    if (!notMade.empty()) {
        ReportItemsNotMade(installer, notMade);
    }
}

// Releases in dependency order: the string handles need the live instance, and the callback must
// outlast DdeUninitialize, which also ends an open conversation. The checks let it run after a
// partial setup or none.
void EndProgmanConversation(Installer& installer) {
    ProgmanConversation& progman = installer.Progman;
    if (progman.service != nullptr) {
        DdeFreeStringHandle(progman.instance, progman.service);
    }
    if (progman.topic != nullptr) {
        DdeFreeStringHandle(progman.instance, progman.topic);
    }
    if (progman.instance != 0) {
        DdeUninitialize(progman.instance);
    }
    if (progman.callback != nullptr) {
        FreeProcInstance(progman.callback);
    }
    // Clearing the record makes a second call do nothing, instead of freeing the same handles
    // twice.
    progman = ProgmanConversation{};
}
