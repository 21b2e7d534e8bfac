#include "shell/resources/run_dialog_templates.h"

#include "platform/user/dialog_template.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Look { Plain, Styled };

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kStatusStyle = kModalStyle | WS_VISIBLE;

// Dialog width and the column the texts take beside the icon.
constexpr int kWidth = 280;
constexpr int kTextX = 36;
constexpr int kTextWidth = kWidth - kTextX - 8;
constexpr int kLine = 10;
constexpr int kButtonWidth = 76;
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
        Add(-1, ControlKind::Icon, "STATIC", dialog_.iconName, {8, 8, 20, 20});
    }

    // A centred line of text: a variable one (id 161..164) or a fixed one (id -1).
    void Text(int id, const std::string& text = "") {
        Add(id, ControlKind::StaticCenter, "STATIC", text, {kTextX, y_, kTextWidth, 8});
        y_ += kLine;
    }
    void Gap() { y_ += kLine / 2; }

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

    void EndTexts() { textBottom_ = y_; }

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

void MakeTransferConf(Look look) {
    TemplateMaker maker(look, "DIALOG_TRANSFERCONF", "Synq Confirmation", kModalStyle);
    maker.Text(161);
    maker.Text(162);
    maker.Gap();
    maker.Text(-1, "Will Be Copied To:");
    maker.Gap();
    maker.Text(163);
    maker.Text(164);
    maker.EndTexts();
    maker.Buttons({{1, "OK"},
                   {153, "OK To &All"},
                   {152, "&Next File"},
                   {156, "Next &Directory"},
                   {154, "Delete &Pair"},
                   {151, "&Cancel Synq"}});
    maker.Register();
}

void MakeReverseTransferConf(Look look) {
    TemplateMaker maker(look, "DIALOG_REVERSETRANSFERCONF", "Synq CleanUp Confirmation",
                        kModalStyle);
    maker.Text(161);
    maker.Text(162);
    maker.Gap();
    maker.Text(-1, "Is Older Than File:");
    maker.Gap();
    maker.Text(163);
    maker.Text(164);
    maker.Gap();
    maker.Text(-1, "But Will Be Used To Replace It - Are You Sure??");
    maker.EndTexts();
    maker.Buttons({{1, "OK"},
                   {152, "&Next File"},
                   {153, "OK To &All"},
                   {151, "&Cancel CleanUp"},
                   {156, "Next &Directory"}});
    maker.Register();
}

void MakeDeleteConf(Look look) {
    TemplateMaker maker(look, "DIALOG_DELETECONF", "Synq CleanUp Confirmation", kModalStyle);
    maker.Text(161);
    maker.Text(162);
    maker.Gap();
    maker.Text(-1, "Will Be DELETED - Are You Sure??");
    maker.EndTexts();
    maker.Buttons({{1, "OK"},
                   {152, "&Next File"},
                   {155, "OK To &All"},
                   {151, "&Cancel CleanUp"},
                   {156, "Next &Directory"}});
    maker.Register();
}

void MakeTransferStatus(Look look) {
    TemplateMaker maker(look, "DIALOG_TRANSFERSTATUS", "Synq Status", kStatusStyle);
    maker.Text(161);
    maker.Text(162);
    maker.Gap();
    maker.Text(-1, "Is Being Copied To:");
    maker.Gap();
    maker.Text(163);
    maker.Text(164);
    maker.EndTexts();
    maker.Buttons({{151, "Cancel"}});
    maker.Register();
}

void MakeDeleteStatus(Look look) {
    TemplateMaker maker(look, "DIALOG_DELETESTATUS", "Synq CleanUp Status", kStatusStyle);
    maker.Text(161);
    maker.Text(162);
    maker.Gap();
    maker.Text(-1, "Is Being Deleted...");
    maker.EndTexts();
    maker.Buttons({{151, "Cancel"}});
    maker.Register();
}

void MakeBackupStatus(Look look) {
    TemplateMaker maker(look, "DIALOG_BACKUPSTATUS", "Creating Backups", kStatusStyle);
    maker.Gap();
    maker.Text(-1, "SynqR Is Creating Backup Files ...");
    maker.EndTexts();
    maker.Register();
}

void MakeDone(Look look) {
    TemplateMaker maker(look, "DIALOG_DONE", "Done", kModalStyle);
    if (look == Look::Styled) {
        maker.Text(-1, "SynqR Has Finished The");
        maker.Text(-1, "Latest Operation Requested");
    } else {
        maker.Gap();
        maker.Text(-1, "SynqR Has Finished The Latest Operation Requested");
    }
    maker.EndTexts();
    maker.Buttons({{1, "OK"}});
    maker.Register();
}

} // namespace

void RegisterRunDialogTemplates() {
    for (Look look : {Look::Plain, Look::Styled}) {
        MakeTransferConf(look);
        MakeReverseTransferConf(look);
        MakeDeleteConf(look);
        MakeTransferStatus(look);
        MakeDeleteStatus(look);
        MakeBackupStatus(look);
        MakeDone(look);
    }
}
