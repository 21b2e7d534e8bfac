// Control objects: a dialog's items seen as objects (static, edit, check box, radio button,
// list box, combo box). Each is made with its dialog object and attached when the window is.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

class DialogWindow;

class Control {
public:
    Control(DialogWindow& dialog, int id);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return id_; }
    HWND Handle() const; // null until the dialog's window exists
    void Enable(bool enable);

    std::string GetText() const;
    void SetText(std::string_view text);

protected:
    friend class DialogWindow;
    // Runs once the window exists, before the transfer into the controls.
    virtual void Attached() {}
    DialogWindow& dialog_;

private:
    int id_;
};

class StaticControl : public Control {
public:
    StaticControl(DialogWindow& dialog, int id, int textLength = 0)
        : Control(dialog, id), textLength_(textLength) {}
    int TextLength() const { return textLength_; }

private:
    int textLength_;
};

// An edit field; textLength is its buffer size, so users may type textLength - 1 characters.
class EditControl : public Control {
public:
    EditControl(DialogWindow& dialog, int id, int textLength)
        : Control(dialog, id), textLength_(textLength) {}
    int TextLength() const { return textLength_; }

protected:
    void Attached() override;

private:
    int textLength_;
};

class CheckBox : public Control {
public:
    using Control::Control;
    UINT GetCheck() const;
    void SetCheck(UINT state);
    void Check() { SetCheck(1); }
    void Uncheck() { SetCheck(0); }
};

class RadioButton : public CheckBox {
public:
    using CheckBox::CheckBox;
};

class ListBox : public Control {
public:
    using Control::Control;
    int AddString(std::string_view text);
    int InsertString(std::string_view text, int index);
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    int FindString(std::string_view prefix, int after = -1) const;
    int FindExactString(std::string_view text, int after = -1) const;
    int GetSelIndex() const;
    int SetSelIndex(int index);
    std::string GetString(int index) const; // empty for an index out of range
    std::string GetSelString() const;

protected:
    virtual bool IsCombo() const { return false; }
};

// A combo box; textLength as for EditControl (0: no limit).
class ComboBox : public ListBox {
public:
    ComboBox(DialogWindow& dialog, int id, int textLength = 0)
        : ListBox(dialog, id), textLength_(textLength) {}

protected:
    bool IsCombo() const override { return true; }
    void Attached() override;

private:
    int textLength_;
};
