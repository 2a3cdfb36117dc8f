#!/usr/bin/env bash
# function_length_check.sh: function_length.sh itself, on a scratch tree: a function of 81 lines is
# named with its length and place (member and anonymous-namespace ones included), one of exactly 80
# passes, and a tree of short ones passes.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/part"

# function NAME LINES: a definition of NAME spanning LINES lines, braces included.
function_of() {
    echo "int $1() {"
    echo "    int x = 0;"
    for ((i = 0; i < $2 - 3; ++i)); do echo "    ++x;"; done
    echo "}"
}

{
    echo "namespace {"
    function_of Short 80
    echo "} // namespace"
    echo "struct Holder { int Long(); };"
    function_of Holder::Long 81
} >"$work/src/part/code.cpp"

status=0
fail() {
    echo "$1" >&2
    status=1
}

out="$(bash "$here/function_length.sh" "$work/src" 2>&1)" && fail "a function of 81 lines passed: $out"
grep -qF "part/code.cpp:84: Holder::Long is 81 lines long" <<<"$out" || fail "the long function is not named as expected: $out"
grep -qw Short <<<"$out" && fail "a function of exactly 80 lines was reported: $out"

function_of Short 80 >"$work/src/part/code.cpp"
out="$(bash "$here/function_length.sh" "$work/src" 2>&1)" || fail "a tree of short functions failed: $out"

((status == 0)) && echo "function_length.sh names a function of 81 lines and passes one of 80"
exit "$status"
