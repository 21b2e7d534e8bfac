// How dialog items answer their messages: texts, checks, edit limits, list and combo boxes.
#include "platform/user/controls.h"
#include "platform/user/list_box.h"
#include "platform/user/messages.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cstring>

namespace user_detail {

namespace {

// The range ends at LB_FINDSTRINGEXACT, the highest list code handled here. A code inside it that
// has no case of its own still goes to ListMessage, which answers 0.
bool IsListMessage(UINT message) {
    return message >= LB_ADDSTRING && message <= 0x01A2;
}

// List and combo box messages share their meaning; this maps a combo box's onto a list's.
UINT AsListMessage(UINT message) {
    // Codes without a list counterpart come back unchanged, so WM_SETTEXT and the other general
    // messages still reach ItemMessage's own switch. CB_LIMITTEXT has no entry here and is
    // replaced before this is called.
    switch (message) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_RESETCONTENT:
        return LB_RESETCONTENT;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_SELECTSTRING:
        return LB_SELECTSTRING;
    case CB_SETCURSEL:
        return LB_SETCURSEL;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    default:
        return message;
    }
}

// When text is given it wins and lParam is not read. Otherwise lParam is either null, which gives
// an empty string, or the address of zero-terminated characters.
std::string InputText(LPARAM lParam, const std::string* text) {
    if (text != nullptr)
        return *text;
    const char* chars = reinterpret_cast<const char*>(lParam);
    return chars != nullptr ? std::string(chars) : std::string();
}

// Prefix (or exact) search ignoring case, starting after index start and wrapping round.
int Find(const WindowObject& list, WPARAM start, const std::string& wanted, bool exact) {
    const int count = static_cast<int>(list.items.size());
    const int first = static_cast<int>(static_cast<std::intptr_t>(start));
    // An empty list skips the loop and gives LB_ERR. An empty wanted string is a prefix of every
    // item, so a prefix search then returns the first index visited.
    for (int step = 1; step <= count; ++step) {
        // With 3 items and start 1 the steps visit 2, 0 and 1, so the start item itself is tried
        // last. A start of -1, or of 3 and more, visits 0, 1 and 2.
        const int index = first < 0 || first >= count ? step - 1 : (first + step) % count;
        const std::string& item = list.items[static_cast<std::size_t>(index)];
        const bool found = exact ? EqualsIgnoringCase(item, wanted)
                                 : item.size() >= wanted.size() &&
                                       EqualsIgnoringCase(item.substr(0, wanted.size()), wanted);
        if (found)
            return index;
    }
    return LB_ERR;
}

LRESULT ListMessage(WindowObject* list, UINT message, WPARAM wParam, LPARAM lParam,
                    std::string* text) {
    // Taken before any change, so count is the old number of items throughout; LB_DELETESTRING
    // relies on this when it returns count - 1 as the number left.
    const int count = static_cast<int>(list->items.size());
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool inRange = index >= 0 && index < count;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        std::string item = InputText(lParam, text);
        auto where = list->items.end();
        // upper_bound puts a new item after those equal to it, and needs the items to be in order
        // already. LB_INSERTSTRING does not sort: it inserts where it is told, and a negative
        // index appends.
        if (message == LB_ADDSTRING && (list->flags & CF_SORTED) != 0) {
            where =
                std::upper_bound(list->items.begin(), list->items.end(), item, LessIgnoringCase);
        } else if (message == LB_INSERTSTRING && index >= 0) {
            // An index equal to count is allowed and appends; anything larger would form an
            // iterator past the end.
            if (index > count)
                return LB_ERR;
            where = list->items.begin() + index;
        }
        // The position is worked out before the insertion, which invalidates the iterator.
        const auto at = static_cast<int>(where - list->items.begin());
        list->items.insert(where, std::move(item));
        // Keeps the same item selected: with selection 2, an insertion at 1 moves it to 3. No
        // selection, -1, stays as it is because at is never negative.
        if (list->selection >= at)
            ++list->selection;
        Changed(list, WindowChange::Items);
        return at;
    }
    case LB_DELETESTRING:
        if (!inRange)
            return LB_ERR;
        list->items.erase(list->items.begin() + index);
        // Deleting the selected item leaves none selected; deleting one before it moves the
        // selection down, so 3 becomes 2 and still names the same item.
        if (list->selection == index) {
            list->selection = -1;
        } else if (list->selection > index) {
            --list->selection;
        }
        Changed(list, WindowChange::Items);
        return count - 1;
    case LB_RESETCONTENT:
        list->items.clear();
        list->selection = -1;
        Changed(list, WindowChange::Items);
        return LB_OKAY;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL:
        return list->selection;
    case LB_SETCURSEL:
        // An index out of range, -1 included, clears the selection and answers LB_ERR, so that
        // result does not mean that nothing was changed.
        SetItemSelection(list, inRange ? index : -1);
        return inRange ? index : LB_ERR;
    case LB_GETTEXTLEN:
        return inRange ? static_cast<LRESULT>(list->items[static_cast<std::size_t>(index)].size())
                       : static_cast<LRESULT>(LB_ERR);
    case LB_GETTEXT: {
        if (!inRange)
            return LB_ERR;
        const std::string& item = list->items[static_cast<std::size_t>(index)];
        if (text != nullptr) {
            *text = item;
        } else if (char* buffer = reinterpret_cast<char*>(lParam)) {
            // The extra byte is the terminating zero. The length of the buffer is not known here,
            // so the caller must have room for LB_GETTEXTLEN + 1.
            std::memcpy(buffer, item.c_str(), item.size() + 1);
        }
        return static_cast<LRESULT>(item.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(*list, wParam, InputText(lParam, text), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int found = Find(*list, wParam, InputText(lParam, text), false);
        if (found != LB_ERR)
            SetItemSelection(list, found);
        return found;
    }
    default:
        return 0;
    }
}

} // namespace

void SetItemText(WindowObject* item, std::string_view text) {
    // Setting the same text again reports no change.
    if (item->text == text)
        return;
    item->text = std::string(text);
    Changed(item, WindowChange::Text);
}

void SetItemCheck(WindowObject* item, UINT state) {
    const bool threeState =
        item->kind == ControlKind::ThreeState || item->kind == ControlKind::AutoThreeState;
    // State 2 exists for the three-state kinds alone. Elsewhere it becomes 1, as does any state
    // above 2 for every kind.
    if (state > 2 || (state == 2 && !threeState))
        state = 1;
    if (item->check == state)
        return;
    item->check = state;
    Changed(item, WindowChange::Check);
}

void SetItemSelection(WindowObject* item, int index) {
    if (index < -1 || index >= static_cast<int>(item->items.size()))
        index = -1;
    if (item->selection != index) {
        item->selection = index;
        Changed(item, WindowChange::Selection);
    }
    // Done even when the index did not change, since the text of a combo box may have been typed
    // over meanwhile. Index -1 empties the text.
    if (item->IsCombo()) {
        SetItemText(item, index >= 0 ? item->items[static_cast<std::size_t>(index)] : "");
    }
}

LRESULT ItemMessage(WindowObject* item, UINT message, WPARAM wParam, LPARAM lParam,
                    std::string* text) {
    // Translation comes before the range test below, because the combo box codes lie outside the
    // list range.
    if (item->IsCombo()) {
        if (message == CB_LIMITTEXT)
            message = EM_LIMITTEXT;
        message = AsListMessage(message);
    }
    if (item->IsList() && IsListMessage(message)) {
        return ListMessage(item, message, wParam, lParam, text);
    }
    switch (message) {
    case WM_SETTEXT:
        SetItemText(item, InputText(lParam, text));
        return TRUE;
    case WM_GETTEXT: {
        const int size = static_cast<int>(wParam);
        if (text != nullptr)
            return CopyOut(item->text, *text, size);
        char* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || size <= 0)
            return 0;
        // size counts the terminating zero: with size 5, "Backup" is copied as "Back" and 4 is
        // returned. The test above keeps size - 1 from going negative.
        const auto length = std::min(item->text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, item->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(item->text.size());
    case EM_LIMITTEXT:
        // The limit is only stored here. UserTyped applies it to typing, while WM_SETTEXT is not
        // cut by it.
        item->limit = static_cast<int>(wParam);
        Changed(item, WindowChange::Limit);
        return TRUE;
    case EM_SETSEL: {
        const int length = static_cast<int>(item->text.size());
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const int end = static_cast<int>(lParam);
        item->selStart = std::clamp(start, 0, length);
        // A negative end means the end of the text, and an end before the start gives an empty
        // selection: in a text of 5, (0, -1) selects 0 to 5 and (3, 1) gives 3 to 3.
        item->selEnd = end < 0 ? length : std::clamp(end, item->selStart, length);
        return TRUE;
    }
    case BM_GETCHECK:
        return item->check;
    case BM_SETCHECK:
        if (item->IsButton())
            SetItemCheck(item, static_cast<UINT>(wParam));
        return 0;
    default:
        return 0;
    }
}

} // namespace user_detail
