#!/usr/bin/env bash
# A material's texture let go while no frame draws it is made again with the same picture (see
# tests/desktop/texture/TextureKeepCheck.cpp).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
check="$4"

status=0
timeout 120 "$check" || status=$?
((status == 0)) || fail "the texture made again draws another picture (exit $status)"
