#!/usr/bin/env bash
# The web page's budgets, measured in headless Chromium on the page scripts/web built: prints ONE JSON
# object {"wasm_gzip_bytes": n, "page_gzip_bytes": n, "page_files": n, then tests/web/measure.mjs's
# figures}: the .wasm and every file of the page (what a first visit downloads), each gzipped.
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
page_bytes=0
page_files=0
while IFS= read -r -d '' file; do
    page_bytes=$((page_bytes + $(gzip -9 -c "$file" | wc -c)))
    page_files=$((page_files + 1))
done < <(find "$page" -type f -print0)
browser_figures="$(node "$root/tests/web/measure.mjs" "${quick[@]}")"
# One object: the sizes first, then the browser's figures.
printf '{"wasm_gzip_bytes": %d, "page_gzip_bytes": %d, "page_files": %d, %s\n' "$gzip_bytes" "$page_bytes" \
    "$page_files" "${browser_figures#\{}"
