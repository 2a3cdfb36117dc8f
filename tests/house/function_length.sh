#!/usr/bin/env bash
# function_length.sh SRC_DIR: no function in the sources runs over 80 lines, so each one can be read
# whole on a screen. Fails naming each longer one (file, line, name and length). Functions are found
# by universal-ctags, from the line of a definition's name to its closing brace.
set -uo pipefail

src_dir="${1:?usage: function_length.sh SRC_DIR}"
limit=80

if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
    echo "function_length.sh: needs universal-ctags (the Debian package universal-ctags; scripts/lib/deps.sh installs it for the tests)" >&2
    exit 1
fi

cd "$src_dir/.." || exit 2
src="$(basename "$src_dir")"

# One line a function: file|first line|last line|scope|name. A function ctags finds no end for is
# reported too: a definition it cannot measure should not pass unseen.
tags="$(ctags -R --languages=C++ --kinds-C++=f --fields=+nesZ -x \
    --_xformat='%F|%n|%e|%{scope}|%N' "$src")" || {
    echo "function_length.sh: ctags failed on $src" >&2
    exit 1
}
[[ -n "$tags" ]] || {
    echo "function_length.sh: ctags found no function under $src" >&2
    exit 1
}

report="$(awk -F'|' -v limit="$limit" '
    {
        # The scope without anonymous namespaces, which ctags names __anon...
        n = split($4, parts, "::")
        scope = ""
        for (i = 1; i <= n; ++i)
            if (parts[i] != "-" && parts[i] !~ /^__anon/)
                scope = scope parts[i] "::"
        name = scope $5
        if ($3 == "") {
            printf "%s:%s: %s: ctags found no end to it, so its length is unknown\n", $1, $2, name
            next
        }
        lines = $3 - $2 + 1
        if (lines > limit)
            printf "%s:%s: %s is %d lines long; split it into functions of at most %d lines that each do one thing\n", $1, $2, name, lines, limit
    }' <<<"$tags")"

if [[ -n "$report" ]]; then
    echo "$report" >&2
    exit 1
fi
echo "no function under $src is longer than $limit lines ($(wc -l <<<"$tags") functions)"
