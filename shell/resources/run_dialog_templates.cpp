#include "shell/resources/run_dialog_templates.h"

#include "engine/run_view.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Look { Plain, Styled };

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kStatusStyle = kModalStyle | WS_VISIBLE;

// Dialog width and the column the texts take beside the icon, wide enough for a path of 79
// characters on its one line (an average character is four dialog units across).
constexpr int kWidth = 364;
constexpr int kTextX = 36;
constexpr int kTextWidth = kWidth - kTextX - 8;
constexpr int kLine = 10;
constexpr int kButtonWidth = 76;
constexpr int kIconBottom = 28;
constexpr int kButtonHeight = 14;

struct ButtonSpec {
    int id;
    const char* text;
};

class TemplateMaker {
public:
    TemplateMaker(Look look, const std::string& baseName, const char* caption, DWORD style)
        : look_(look) {
        dialog_.name = look == Look::Styled ? baseName + "_BWCC" : baseName;
        dialog_.caption = caption;
        dialog_.style = style;
        dialog_.className = look == Look::Styled ? "BorDlg" : "";
        dialog_.iconName = look == Look::Styled ? "DIRSYNQR_BWCC" : "DIRSYNQR";
        Add(-1, ControlKind::Icon, "STATIC", dialog_.iconName, {8, 8, 20, kIconBottom - 8});
    }

    // A centred line of text: a variable one (a status text id) or a fixed one (id -1).
    void Text(int id, const std::string& text = "") {
        Add(id, ControlKind::StaticCenter, "STATIC", text, {kTextX, y_, kTextWidth, 8});
        y_ += kLine;
    }
    void Gap() { y_ += kLine / 2; }

    // A list of lines that scrolls, read only: nothing in it can be changed.
    void List(int id, int height) {
        Add(id, ControlKind::ListBox, "LISTBOX", "", {kTextX, y_, kTextWidth, height},
            CF_VSCROLL | CF_BORDER | CF_TABSTOP);
        y_ += height + kLine / 2;
    }

    // Buttons in rows of three, centred under the texts; the first one given is the default.
    void Buttons(const std::vector<ButtonSpec>& buttons) {
        y_ += kLine / 2;
        const int perRow = 3;
        for (std::size_t i = 0; i < buttons.size(); i += perRow) {
            int inRow = static_cast<int>(std::min<std::size_t>(perRow, buttons.size() - i));
            int rowWidth = inRow * kButtonWidth + (inRow - 1) * 6;
            int x = (kWidth - rowWidth) / 2;
            for (int j = 0; j < inRow; ++j) {
                const ButtonSpec& button = buttons[i + j];
                bool isDefault = i + j == 0;
                Add(button.id, isDefault ? ControlKind::DefPushButton : ControlKind::PushButton,
                    look_ == Look::Styled ? "BorBtn" : "BUTTON", button.text,
                    {x, y_, kButtonWidth, kButtonHeight},
                    CF_TABSTOP | (j == 0 ? unsigned(CF_GROUP) : 0u));
                x += kButtonWidth + 6;
            }
            y_ += kButtonHeight + 4;
        }
    }

    void Register() {
        int height = y_ + 6;
        dialog_.rect = {0, 0, kWidth, height};
        if (look_ == Look::Styled) {
            // The styled look frames the texts in a chiselled panel, drawn beneath them.
            ControlTemplate shade;
            shade.kind = ControlKind::Shade;
            shade.className = "BorShade";
            shade.rect = {4, 4, kWidth - 8, textBottom_ - 2};
            dialog_.controls.insert(dialog_.controls.begin(), std::move(shade));
        }
        RegisterDialogTemplate(std::move(dialog_));
    }

    void EndTexts() {
        // The styled look's panel holds the icon too, however few the texts beside it.
        if (look_ == Look::Styled)
            y_ = std::max(y_, kIconBottom + 6);
        textBottom_ = y_;
    }

private:
    void Add(int id, ControlKind kind, const char* className, const std::string& text,
             DialogRect rect, unsigned flags = CF_NONE) {
        ControlTemplate control;
        control.id = id;
        control.kind = kind;
        control.className = className;
        control.text = text;
        control.rect = rect;
        control.flags = flags;
        dialog_.controls.push_back(std::move(control));
    }

    Look look_;
    DialogTemplate dialog_;
    int y_ = 8;
    int textBottom_ = 8;
};

// One line of a dialog's text column: a variable text (a status text id), a fixed text, or a gap.
struct Line {
    int id = -1;
    const char* text = "";
    bool gap = false;
    int listHeight = 0; // a scrolling list of this height instead of a text
};
constexpr Line Var(int id) {
    return {id, "", false};
}
constexpr Line Fixed(const char* text) {
    return {-1, text, false};
}
constexpr Line kGap{-1, "", true};
constexpr Line ListOf(int id, int height) {
    return {id, "", false, height};
}

struct DialogOutline {
    const char* baseName;
    const char* caption;
    DWORD style;
    std::vector<Line> lines;
    std::vector<Line> styledLines; // when the styled look sets its text differently
    std::vector<ButtonSpec> buttons;
};

// A file and its description, the fixed text between, the other file and its description.
std::vector<Line> TwoFiles(const char* between) {
    return {Var(StatusSource), Var(StatusSourceInfo), kGap, Fixed(between), kGap,
            Var(StatusTarget), Var(StatusTargetInfo)};
}

// The line under the texts where a long copy shows how far it has come.
std::vector<Line> WithProgress(std::vector<Line> lines) {
    lines.push_back(kGap);
    lines.push_back(Var(StatusProgress));
    return lines;
}

std::vector<DialogOutline> RunDialogs() {
    std::vector<Line> reverse = TwoFiles("Is Older Than File:");
    reverse.push_back(kGap);
    reverse.push_back(Fixed("But Will Be Used To Replace It - Are You Sure??"));
    return {
        {"DIALOG_TRANSFERCONF",
         "Synq Confirmation",
         kModalStyle,
         TwoFiles("Will Be Copied To:"),
         {},
         {{ConfirmOk, "OK"},
          {ConfirmOkToAll, "OK To &All"},
          {ConfirmNextFile, "&Next File"},
          {ConfirmNextDirectory, "Next &Directory"},
          {ConfirmDeletePair, "Delete &Pair"},
          {ConfirmCancel, "&Cancel Synq"}}},
        {"DIALOG_REVERSETRANSFERCONF",
         "Synq CleanUp Confirmation",
         kModalStyle,
         reverse,
         {},
         {{ConfirmOk, "OK"},
          {ConfirmNextFile, "&Next File"},
          {ConfirmOkToAll, "OK To &All"},
          {ConfirmCancel, "&Cancel CleanUp"},
          {ConfirmNextDirectory, "Next &Directory"}}},
        {"DIALOG_DELETECONF",
         "Synq CleanUp Confirmation",
         kModalStyle,
         {Var(StatusSource), Var(StatusSourceInfo), kGap,
          Fixed("Will Be DELETED - Are You Sure??")},
         {},
         {{ConfirmOk, "OK"},
          {ConfirmNextFile, "&Next File"},
          {ConfirmOkToAllDeletes, "OK To &All"},
          {ConfirmCancel, "&Cancel CleanUp"},
          {ConfirmNextDirectory, "Next &Directory"}}},
        {"DIALOG_TRANSFERSTATUS",
         "Synq Status",
         kStatusStyle,
         WithProgress(TwoFiles("Is Being Copied To:")),
         {},
         {{ConfirmCancel, "Cancel"}}},
        {"DIALOG_DELETESTATUS",
         "Synq CleanUp Status",
         kStatusStyle,
         {Var(StatusSource), Var(StatusSourceInfo), kGap, Fixed("Is Being Deleted...")},
         {},
         {{ConfirmCancel, "Cancel"}}},
        {"DIALOG_BACKUPSTATUS",
         "Creating Backups",
         kStatusStyle,
         {kGap, Fixed("SynqR Is Creating Backup Files ...")},
         {},
         {}},
        {"DIALOG_DONE",
         "Done",
         kModalStyle,
         {kGap, Fixed("SynqR Has Finished The Latest Operation Requested"), kGap, Var(DoneFigures)},
         {Fixed("SynqR Has Finished The"), Fixed("Latest Operation Requested"), kGap,
          Var(DoneFigures)},
         {{ConfirmOk, "OK"}}},
        {"DIALOG_PLAN",
         "Synq Preview",
         kModalStyle,
         {Fixed("A Synq Would Do The Following - Nothing Has Been Changed"), kGap,
          ListOf(kPlanList, 180)},
         {},
         {{IDOK, "OK"}}},
    };
}

void Make(const DialogOutline& outline, Look look) {
    TemplateMaker maker(look, outline.baseName, outline.caption, outline.style);
    const std::vector<Line>& lines =
        look == Look::Styled && !outline.styledLines.empty() ? outline.styledLines : outline.lines;
    for (const Line& line : lines) {
        if (line.listHeight > 0) {
            maker.List(line.id, line.listHeight);
        } else if (line.gap) {
            maker.Gap();
        } else {
            maker.Text(line.id, line.text);
        }
    }
    maker.EndTexts();
    maker.Buttons(outline.buttons);
    maker.Register();
}

} // namespace

void RegisterRunDialogTemplates() {
    for (const DialogOutline& outline : RunDialogs()) {
        Make(outline, Look::Plain);
        Make(outline, Look::Styled);
    }
}
