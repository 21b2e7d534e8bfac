// The program each platform library is linked into, whole and with only the layers it names
// below it, so that a call to a layer above fails the link. It is built, never run.
int main() {
    return 0;
}
