/*
 * Keeps one program-wide callable in a function-local static and runs it only when one is set.
 */
#include "fileops/file_step_hook.h"

#include <utility>

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetFileStepHook(std::function<void()> hook) {
    Hook() = std::move(hook);
}

void RunFileStepHook() {
    if (Hook())
        Hook()();
}
