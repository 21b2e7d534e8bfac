// TransferRecord: the bindings between a dialog's controls and the fields of a record.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class Control;

enum class TransferDirection { ToControls, FromControls };

class TransferRecord {
public:
    // A text field of a fixed width (the size of its buffer, terminator included): what comes
    // back from the control is cut to width - 1 characters.
    void BindText(Control& control, std::string& field, int width);
    // A check state (0, 1, 2) of a check box or radio button.
    void BindCheck(Control& control, WORD& field);
    // A list's selected index (-1 none).
    void BindSelection(Control& control, int& field);

    void Run(TransferDirection direction) const;
    bool Empty() const { return bindings_.empty(); }

private:
    struct Binding {
        Control* control;
        std::string* text = nullptr;
        int width = 0;
        WORD* check = nullptr;
        int* selection = nullptr;
    };
    std::vector<Binding> bindings_;
};
