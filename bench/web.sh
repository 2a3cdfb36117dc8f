#!/usr/bin/env bash
# The web page's budgets, measured in headless Chromium on the page scripts/web built: prints ONE JSON
# object {"wasm_gzip_bytes": n, "first_frame_ms": x, "longest_play_frame_ms": y}.
# Usage: bench/web.sh [--quick]   (--quick: one run of each, for a smoke check)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
page="$root/build-web/page"
quick=()
[[ "${1:-}" == --quick ]] && quick=(--quick)

if [[ ! -s "$page/doubleroll.wasm" ]]; then
    echo "bench/web.sh: no page in $page; build it with scripts/web" >&2
    exit 1
fi
# shellcheck source=SCRIPTDIR/../scripts/lib/deps.sh
source "$root/scripts/lib/deps.sh"
# shellcheck source=SCRIPTDIR/../scripts/lib/web.sh
source "$root/scripts/lib/web.sh"
if ! reason="$(doubleroll_web_ensure test)" || ! reason="$(doubleroll_web_npm "$root/build-web/npm")"; then
    echo "bench/web.sh: cannot measure in a browser: $reason" >&2
    exit 1
fi

gzip_bytes="$(gzip -9 -c "$page/doubleroll.wasm" | wc -c)"
browser_figures="$(node "$root/tests/web/measure.mjs" "${quick[@]}")"
# One object: the size first, then the browser's figures.
printf '{"wasm_gzip_bytes": %d, %s\n' "$gzip_bytes" "${browser_figures#\{}"
