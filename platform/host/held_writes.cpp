/*
 * Keeps one process-wide flag, which writers must check for themselves.
 */
#include "platform/host/held_writes.h"

namespace {

bool held = false;

} // namespace

void HoldProfileWrites(bool value) {
    held = value;
}

bool ProfileWritesHeld() {
    return held;
}
