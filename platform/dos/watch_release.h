// Watches of changes let go of after the program has ended (platform/dos only).
#pragma once

// Letting go of a watch of changes (an inotify descriptor) makes the kernel retire every folder
// it watched, after a grace period that lasts 10 to 25 ms here; a run would spend it as it ends.
// For a watch held until the program ends: the watch is closed here, while a small process of
// its own, which keeps nothing else, holds it until the program is gone and then lets go of it.
void CloseWatchAsTheProgramEnds(int fd);
