#!/usr/bin/env bash
# The anti-aliased frame reaches the window the same whether the renderer resolves it by its own
# draw (its quicker start) or by the driver's blit (see tests/desktop/resolve/ResolveCheck.cpp).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
check="$3"

status=0
timeout 120 "$check" || status=$?
((status == 77)) && exit 77
((status == 0)) || fail "the two resolves differ (exit $status)"
