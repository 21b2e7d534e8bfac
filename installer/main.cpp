// setwise: the installer's entry point.
#include <cstdio>

int main() {
    std::puts("Setwise: the installer is not built yet.");
    return 0;
}
