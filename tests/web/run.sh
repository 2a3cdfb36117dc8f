#!/usr/bin/env bash
# run.sh ROOT: the browser tests (page.test.mjs) on the page scripts/web built, for CTest's `web` label.
# Exits 77 (skipped), saying why, when there is no page, the page is older than a source it is
# built from (it would test an older game), or node, Chromium or the tests' npm packages are missing.
set -uo pipefail

root="${1:?usage: run.sh ROOT}"
page="${DOUBLEROLL_WEB_PAGE:-$root/build-web/page}"
npm="${DOUBLEROLL_WEB_NPM:-$root/build-web/npm}"

skip() {
    echo "web.page: skipped: $1"
    exit 77
}

[[ -f "$page/index.html" ]] || skip "no page in $page; scripts/web builds it"
command -v node >/dev/null || skip "node is not installed"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || skip "Chromium is not installed"
[[ -d "$npm/node_modules/playwright-core" ]] || skip "no playwright-core in $npm; scripts/test installs it"
newer="$(find "$root/src" "$root/web" "$root/assets" -type f -newer "$page/index.html" -print -quit)"
[[ -z "$newer" ]] || skip "the page is older than $newer; run scripts/web again"

exec node --test "$root/tests/web/page.test.mjs"
