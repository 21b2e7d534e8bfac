#include "platform/ui/console/console_backend.h"

#include "platform/ui/console/console_answer.h"
#include "platform/ui/console/console_render.h"
#include "platform/user/help.h"
#include "platform/user/help_book.h"
#include "platform/user/instance.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "platform/user/unattended_answers.h"
#include "platform/user/user_input.h"

#include <cerrno>
#include <iostream>
#include <poll.h>
#include <unistd.h>

using namespace console_ui;

namespace {

// The window the program waits on when it is idle: the newest shown modeless dialog.
WindowObject* IdleWindow() {
    const auto& windows = TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        WindowObject* window = *it;
        if (window->role == WindowRole::Dialog && !window->modal && window->visible &&
            !window->iconic && window->enabled) {
            return window;
        }
    }
    return nullptr;
}

// Hands on what was posted while a modal dialog is open, as its own loop would; false when a
// quit message waits, which ends the modal loop and stays queued for the program's loop.
bool DispatchWaiting() {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        PeekMessage(msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return true;
}

// A modeless dialog that only reports: no field or list, and at most one button (its Cancel).
bool IsStatusDialog(const WindowObject& dialog) {
    if (dialog.role != WindowRole::Dialog || dialog.modal || !dialog.visible)
        return false;
    int buttons = 0;
    for (const auto& control : dialog.controls) {
        if (control->kind == ControlKind::Edit || control->IsList())
            return false;
        if (control->IsButton())
            ++buttons;
    }
    return buttons <= 1;
}

std::string TextOfButton(const WindowObject& dialog, int id) {
    const WindowObject* button = dialog.Control(id);
    return button == nullptr ? std::to_string(id) : WithoutAccess(button->text);
}

} // namespace

ConsoleBackend::ConsoleBackend(std::istream& in, std::ostream& out, ConsoleInput input,
                               ConsoleOutput output)
    : in_(in), out_(out), input_(input), output_(output) {}

void ConsoleBackend::Write(const std::string& text) {
    out_ << text;
    if (output_ == ConsoleOutput::Terminal)
        out_.flush();
}

// On a terminal, waits until a line can be read or another copy of the program asks for this
// one's window; true for the latter. Piped input may already sit in the stream's buffer, so it
// is always read at once.
bool ConsoleBackend::OtherCopyBeforeLine() const {
    const int request = OtherCopyRequestFd();
    if (request < 0 || input_ != ConsoleInput::Terminal || &in_ != &std::cin)
        return false;
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {request, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return waits[0].revents == 0 && (waits[1].revents & POLLIN) != 0;
}

ConsoleBackend::Read ConsoleBackend::Prompt(std::string& line, PromptWake wake) {
    // A person types after "? " on the same line; a log of piped answers keeps one per line.
    Write(input_ == ConsoleInput::Terminal ? "? " : "?\n");
    out_.flush();
    if (wake == PromptWake::LineOrOtherCopy && OtherCopyBeforeLine()) {
        Write("\n");
        return Read::OtherCopy;
    }
    if (!std::getline(in_, line)) {
        if (input_ == ConsoleInput::Terminal)
            Write("\n");
        return Read::EndOfInput;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Read::Line;
}

void ConsoleBackend::NoteSafeAnswer(std::string_view buttonText) {
    NoteUnattendedAnswer();
    Write("(end of input: " + std::string(buttonText) + ")\n");
}

int ConsoleBackend::ShowMessageBox(HWND, std::string_view text, std::string_view caption,
                                   UINT style) {
    WriteBlock(MessageBoxBlock(text, caption, style));
    const std::vector<ConsoleButton> buttons = MessageBoxButtons(style);
    for (;;) {
        std::string line;
        if (Prompt(line) == Read::EndOfInput) {
            const int id = UnattendedMessageAnswer(caption, style);
            for (const ConsoleButton& button : buttons) {
                if (button.id == id)
                    NoteSafeAnswer(WithoutAccess(button.text));
            }
            return id;
        }
        if (const int id = MatchButton(buttons, line))
            return id;
    }
}

bool ConsoleBackend::AnswerSafely(WindowObject& dialog) {
    const int id = SafeDialogButton(dialog);
    if (id == 0)
        return false;
    NoteSafeAnswer(TextOfButton(dialog, id));
    UserPressed(dialog.Control(id));
    return true;
}

void ConsoleBackend::RunModal(HWND dialog) {
    // DialogBox holds the dialog for the whole call, so it stays readable even when a handler
    // destroys it.
    const HWND outer = prompted_;
    auto open = [dialog] { return !dialog->ended && !dialog->destroyed; };
    bool show = true;
    while (open() && DispatchWaiting() && open()) {
        if (show)
            WriteBlock(DialogBlock(*dialog));
        prompted_ = dialog;
        std::string line;
        if (Prompt(line) == Read::EndOfInput) {
            if (!AnswerSafely(*dialog)) {
                NoteSafeAnswer("Escape");
                UserKey(dialog, VK_ESCAPE);
            }
            // A dialog that refuses even that ends as Escape would, when DialogBox sees it
            // still open; no more input can ever change it.
            break;
        }
        show = ApplyAnswer(*dialog, line);
    }
    prompted_ = outer;
}

void ConsoleBackend::WaitInput() {
    WindowObject* window = IdleWindow();
    if (window == nullptr) {
        // No window is left that could take an answer, so nothing could ever arrive.
        PostQuitMessage(0);
        return;
    }
    bool show = true;
    for (;;) {
        if (show)
            WriteBlock(DialogBlock(*window));
        prompted_ = window;
        std::string line;
        const Read read = Prompt(line, PromptWake::LineOrOtherCopy);
        prompted_ = nullptr;
        if (read == Read::OtherCopy) {
            // A second start of the program activates this one: its window is shown again.
            ServeOtherCopies();
            Write("(the program was started again: this window stays)\n");
            show = true;
            continue;
        }
        if (read == Read::EndOfInput) {
            if (closedAtEnd_ == window) {
                // It stayed open after its safe answer and no input is left.
                PostQuitMessage(0);
                return;
            }
            closedAtEnd_ = window;
            if (!AnswerSafely(*window)) {
                NoteSafeAnswer("Close");
                UserClosed(window);
            }
            return;
        }
        // The window may be gone once the answer is carried out: it is not touched again.
        if (ApplyAnswer(*window, line))
            return;
        show = false;
    }
}

void ConsoleBackend::NoteLine(WindowObject& dialog, WindowObject& window, const std::string& line) {
    std::string& last = lastLines_[&window];
    if (last == line)
        return;
    last = line;
    // A caption heads the lines of one window, so that interleaved notes stay readable.
    if (noting_ != &dialog)
        Write("--- " + dialog.text + "\n");
    noting_ = &dialog;
    if (&window != &dialog)
        Write(line + "\n");
}

void ConsoleBackend::WriteBlock(const std::string& block) {
    noting_ = nullptr;
    Write(block);
}

void ConsoleBackend::WindowCreated(HWND dialog) {
    // Only what changes later is written; the state it starts in is the base.
    lastLines_[dialog] = "--- " + dialog->text;
    for (const auto& control : dialog->controls)
        lastLines_[control.get()] = ControlLine(*control);
    // A window without buttons only asks the user to wait, and may never change: it is
    // written once as it opens, so the wait is seen.
    if (!dialog->modal && dialog->visible && PushButtons(*dialog).empty()) {
        WriteBlock(DialogBlock(*dialog));
        return;
    }
    // A status dialog with its Cancel says what is going on from the moment it opens; its
    // later changes follow under the same caption.
    if (!IsStatusDialog(*dialog))
        return;
    std::string block = "--- " + dialog->text + "\n";
    for (const auto& control : dialog->controls) {
        if (!control->visible)
            continue;
        if (const std::string line = ControlLine(*control); !line.empty())
            block += line + "\n";
    }
    Write(block);
    noting_ = dialog;
}

void ConsoleBackend::WindowChanged(HWND window, WindowChange change) {
    WindowObject* dialog = window->role == WindowRole::Control ? window->parent : window;
    if (dialog == nullptr || dialog->role != WindowRole::Dialog || dialog->modal ||
        dialog == prompted_ || !dialog->visible) {
        return;
    }
    if (window == dialog) {
        if (change == WindowChange::Text) {
            noting_ = nullptr;
            NoteLine(*dialog, *dialog, "--- " + dialog->text);
        }
        return;
    }
    switch (change) {
    case WindowChange::Text:
    case WindowChange::Check:
    case WindowChange::Selection:
    case WindowChange::Items:
    case WindowChange::Enabled:
        if (const std::string line = ControlLine(*window); !line.empty()) {
            NoteLine(*dialog, *window, line);
        }
        break;
    default:
        break;
    }
}

void ConsoleBackend::WindowDestroyed(HWND dialog) {
    for (const auto& control : dialog->controls)
        lastLines_.erase(control.get());
    lastLines_.erase(dialog);
    if (prompted_ == dialog)
        prompted_ = nullptr;
    if (noting_ == dialog)
        noting_ = nullptr;
    if (closedAtEnd_ == dialog)
        closedAtEnd_ = nullptr;
}

BOOL ConsoleBackend::WinHelp(HWND, std::string_view helpFile, UINT command, DWORD data) {
    if (command == HELP_QUIT)
        return TRUE;
    if (const std::string topic = HelpTopicText(helpFile, command, data); !topic.empty()) {
        WriteBlock("--- Help\n" + topic);
        return TRUE;
    }
    Write("(help is shown by the graphical interface only: " + std::string(helpFile) + ")\n");
    return FALSE;
}

ConsoleBackend& ConsoleUi() {
    static ConsoleBackend backend(
        std::cin, std::cout, isatty(STDIN_FILENO) ? ConsoleInput::Terminal : ConsoleInput::Piped,
        isatty(STDOUT_FILENO) ? ConsoleOutput::Terminal : ConsoleOutput::Buffered);
    return backend;
}
