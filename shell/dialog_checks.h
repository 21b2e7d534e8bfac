// The check boxes and radio buttons of an options dialog, bound to the 16-bit fields of its
// dialog values: shown when the dialog opens, given back by Commit after OK.
#pragma once

#include "platform/owl/controls.h"
#include "platform/owl/dialog_window.h"

#include <array>
#include <cstdint>
#include <memory>

template <typename Values> struct CheckRow {
    int id;
    std::int16_t Values::*value;
};

template <typename Values, std::size_t N> class CheckBindings {
public:
    CheckBindings(DialogWindow& dialog, const std::array<CheckRow<Values>, N>& rows,
                  const Values& values)
        : rows_(rows) {
        for (std::size_t i = 0; i < N; ++i) {
            controls_[i] = std::make_unique<CheckBox>(dialog, rows_[i].id);
            checks_[i] = static_cast<WORD>(values.*rows_[i].value);
            dialog.Transfer().BindCheck(*controls_[i], checks_[i]);
        }
    }

    void Commit(Values& values) const {
        for (std::size_t i = 0; i < N; ++i) {
            values.*rows_[i].value = static_cast<std::int16_t>(checks_[i]);
        }
    }

private:
    const std::array<CheckRow<Values>, N>& rows_;
    std::array<std::unique_ptr<CheckBox>, N> controls_;
    std::array<WORD, N> checks_{};
};
