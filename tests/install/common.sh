# What the install checks share: the build folder as the first argument, a scratch folder that
# goes at the end, and a failure that says what failed. Sourced, not run.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
