#include "shell/unattended_answers.h"

#include "platform/user/message_box.h"
#include "platform/user/unattended_answers.h"
#include "shell/run_dialogs.h"

// Of each question's answers that write and delete nothing, the one that lets the run go on.
// The questions not named here keep the careful default (Cancel, else No): the aged-file
// deletion (Cancel keeps the file), Delete Pair's "Erase The File" (No), and the failed
// 32-bit call (No ends the program rather than go on with what the call did not give).
void RegisterUnattendedAnswers() {
    // Yes bypasses the pair; No would let a much smaller file replace a larger one.
    SetUnattendedAnswer("Warning", MB_YESNO, IDYES);
    // No skips the pair without making a folder; Cancel would end the whole run.
    SetUnattendedAnswer("Directory Path Invalid", MB_YESNOCANCEL, IDNO);
    // OK skips the directory that does not fit and goes on with the others.
    SetUnattendedAnswer("Insufficient Disk Space", MB_OKCANCEL, IDOK);
    // A file that cannot be read, written or copied: OK goes on with the rest of the pair.
    SetUnattendedAnswer("Error", MB_OKCANCEL, IDOK);
    // The confirmations: Next Directory leaves the pair untouched and goes on with the next.
    SetUnattendedButton("DIALOG_TRANSFERCONF", ConfirmNextDirectory);
    SetUnattendedButton("DIALOG_REVERSETRANSFERCONF", ConfirmNextDirectory);
    SetUnattendedButton("DIALOG_DELETECONF", ConfirmNextDirectory);
}
