// State of the layer that lives with a thread of its own: a forked child that goes on without
// exec has none of its parent's threads, nor the locks they held, so it gets state of its own.
#pragma once

#include <pthread.h>

// The process's one T, made at the first call and made anew in a forked child. Never
// destroyed: a detached thread may still wait on it while the program ends.
template <class T> T*& PerProcess() {
    static T* state = new T;
    static const bool renewInChild =
        pthread_atfork(nullptr, nullptr, [] { PerProcess<T>() = new T; }) == 0;
    (void)renewInChild;
    return state;
}
