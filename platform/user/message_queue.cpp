// The message queue: a deque in the user layer that the backend fills with input.
#include "platform/user/message_queue.h"

#include "platform/ui/backend.h"
#include "platform/user/window_internal.h"

#include <deque>

using namespace user_detail;

namespace {

std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

// A null window and a range of 0 to 0 each switch off their own test. Otherwise both tests must
// pass, and the range includes its two ends.
bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if (window != nullptr && msg.hwnd != window)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Takes the first matching message; messages for windows destroyed since are dropped.
bool Take(MSG& msg, HWND window, UINT first, UINT last, bool remove) {
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();) {
        // Messages with a null window belong to the program and are kept. Stale ones are erased
        // even when remove is false, so a peek can shorten the queue.
        if (it->hwnd != nullptr && Live(it->hwnd) == nullptr) {
            it = queue.erase(it);
            continue;
        }
        if (Matches(*it, window, first, last)) {
            // Copied out before the erase, which destroys the queued element.
            msg = *it;
            if (remove)
                queue.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

} // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && Live(window) == nullptr)
        return FALSE;
    Queue().push_back(MSG{window, message, wParam, lParam});
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* target = Live(window);
    if (target == nullptr)
        return 0;
    // Controls have their texts and states handled directly by ItemMessage; other windows get the
    // message through their procedure.
    if (target->role == WindowRole::Control) {
        return ItemMessage(target, message, wParam, lParam, nullptr);
    }
    return CallProc(target, message, wParam, lParam);
}

BOOL PeekMessage(MSG& msg, HWND window, UINT first, UINT last, UINT removeFlag) {
    // Polled first, so input the backend queues now can be found by the same call.
    if (UiBackend* backend = ActiveUiBackend())
        backend->PollInput();
    return Take(msg, window, first, last, (removeFlag & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG& msg, HWND window, UINT first, UINT last) {
    for (;;) {
        UiBackend* backend = ActiveUiBackend();
        if (backend != nullptr)
            backend->PollInput();
        // The queue is tried even without a backend, so messages already posted are still
        // delivered before the loop is ended below.
        if (Take(msg, window, first, last, true))
            return msg.message == WM_QUIT ? FALSE : TRUE;
        if (backend == nullptr) {
            // Nothing could ever arrive: end the loop rather than hang.
            msg = MSG{nullptr, WM_QUIT, 0, 0};
            return FALSE;
        }
        // Reached only when nothing in the queue matched. The next round polls again, and a wait
        // that ends without a matching message just leads to another.
        backend->WaitInput();
    }
}

BOOL TranslateMessage(const MSG&) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG& msg) {
    if (msg.hwnd == nullptr)
        return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PostQuitMessage(int exitCode) {
    Queue().push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

void ClearMessageQueue() {
    Queue().clear();
}
