// dirsyn42: the synchroniser's entry point.
#include <cstdio>

int main() {
    std::puts("DirSynqR v4.2: the main window is not built yet.");
    return 0;
}
