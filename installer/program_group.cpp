// The Program Manager group: the question, the DDE conversation and its six commands.
#include "common/text_builder.h"
#include "installer/installer.h"
#include "platform/dde/proc_instance.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t kCommandCapacity = 120;
constexpr DWORD kCommandBytes = 122;

// Program Manager ending the conversation ends the installer.
HDDEDATA ProgmanCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    if (type == XTYP_DISCONNECT) {
        PostQuitMessage(0);
    }
    return nullptr;
}

std::string Command(std::initializer_list<std::string> pieces) {
    TextBuilder text(kCommandCapacity);
    for (const std::string& piece : pieces) {
        text.AppendText(piece.c_str());
    }
    return text.Text();
}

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

std::vector<std::string> ProgramGroupCommands(const Installer& installer) {
    const std::string group = std::string("\"") + MakerName + " - " + ProductName + "\"";
    const std::string dir = JoinPath(installer.InstallDirectory, "");
    const std::string& windows = installer.WindowsDirectory;
    return {
        Command({"[CreateGroup(", group, ")]"}),
        Command({"[ShowGroup(", group, ")]"}),
        Command({"[AddItem(", dir, "DIRSYN42", ".EXE, ", ProductName, ")]"}),
        Command({"[AddItem(", windows, "\\WRITE.EXE ", dir, "HELPFILE.WRI, helpfile.wri)]"}),
        Command({"[AddItem(", windows, "\\NOTEPAD.EXE ", dir, "REGISTER.TXT, register.txt)]"}),
        Command({"[AddItem(", windows, "\\NOTEPAD.EXE ", dir, "README.TXT, readme.txt)]"}),
    };
}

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
    for (const std::string& command : ProgramGroupCommands(installer)) {
        BYTE buffer[kCommandBytes] = {};
        std::memcpy(buffer, command.data(), command.size());
        DdeClientTransaction(buffer, kCommandBytes, progman.conversation, nullptr, CF_TEXT,
                             XTYP_EXECUTE, 1000, nullptr);
    }
}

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
    progman = ProgmanConversation{};
}
