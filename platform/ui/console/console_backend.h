// The console UI backend: windows as text blocks on a terminal, over ssh or under cron.
//
// A window that waits for an answer (a message box, a modal dialog, the program's idle main
// window) is written as a block (platform/ui/console/console_render.h) followed by a line
// "?", and one line of answer is read (platform/ui/console/console_answer.h); a line that
// names nothing repeats the "?". At the end of input the answer the program named for the
// question is given (platform/user/unattended_answers.h), else Cancel where offered, else No,
// else the only button. A status dialog is written when it opens (one without buttons whole);
// modeless dialogs write one line per change and never wait while the program works.
#pragma once

#include "platform/ui/backend.h"

#include <iosfwd>
#include <string>
#include <unordered_map>

// Whether the input is a terminal a person types into; only the prompt's look depends on it.
enum class ConsoleInput { Piped, Terminal };
// Whether the output is a terminal someone watches: only there is each line sent at once;
// into a file or a pipe the lines go out before each question and at the end.
enum class ConsoleOutput { Buffered, Terminal };

class ConsoleBackend : public UiBackend {
public:
    ConsoleBackend(std::istream& in, std::ostream& out, ConsoleInput input,
                   ConsoleOutput output = ConsoleOutput::Terminal);

    int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                       UINT style) override;
    void WindowCreated(HWND dialog) override;
    void WindowChanged(HWND window, WindowChange change) override;
    void WindowDestroyed(HWND dialog) override;
    void RunModal(HWND dialog) override;
    void PollInput() override {}
    void WaitInput() override;
    void SetCursor(CursorShape) override {}
    BOOL WinHelp(HWND window, std::string_view helpFile, UINT command, DWORD data) override;
    EditorPlace PreferredEditorPlace() const override { return EditorPlace::Terminal; }

private:
    enum class Read { Line, EndOfInput, OtherCopy };
    // Whether a request of another copy of the program may end the wait for a line.
    enum class PromptWake { LineOnly, LineOrOtherCopy };
    Read Prompt(std::string& line, PromptWake wake = PromptWake::LineOnly);
    bool OtherCopyBeforeLine() const;
    void Write(const std::string& text);
    void WriteBlock(const std::string& block);
    void NoteSafeAnswer(std::string_view buttonText);
    // Gives a dialog the safe answer; false when it offers no button for one.
    bool AnswerSafely(WindowObject& dialog);
    // Writes a modeless dialog's changed line (of window, the dialog or one of its controls)
    // unless it is the line that window wrote last.
    void NoteLine(WindowObject& dialog, WindowObject& window, const std::string& line);

    std::istream& in_;
    std::ostream& out_;
    ConsoleInput input_;
    ConsoleOutput output_;
    HWND prompted_ = nullptr;    // the dialog whose block is on screen, awaiting an answer
    HWND closedAtEnd_ = nullptr; // the idle window already given the safe answer at the end
    HWND noting_ = nullptr;      // the dialog whose caption heads the lines last written
    std::unordered_map<HWND, std::string> lastLines_; // what each modeless window last wrote
};

// The console backend over standard input and output, made on first use.
ConsoleBackend& ConsoleUi();
