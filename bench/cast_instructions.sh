#!/usr/bin/env bash
# The instructions one sphere cast of the game costs, ours and Bullet's, counted by callgrind on the
# physics benchmark's casts from the moving ball on the largest shipped board: a figure that repeats
# from run to run on a shared machine whose clock does not. Prints one JSON object.
#
#   bench/cast_instructions.sh BUILD_DIR [--quick]
#
# Ours is everything inside engine::Physics::sphere_cast; Bullet's is everything inside
# btCollisionWorld::convexSweepTest (the few dozen instructions of making the sphere and the
# callback around it are left out). Needs valgrind.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if (($# < 1)); then
    echo "usage: bench/cast_instructions.sh BUILD_DIR [--quick]" >&2
    exit 2
fi
# shellcheck source=SCRIPTDIR/../scripts/lib/callgrind.sh
source "$root/scripts/lib/callgrind.sh"
callgrind_prepare bench/cast_instructions.sh "$1" physics_bench
# The count per cast hardly moves with the number of casts; a quick pass makes fewer.
min_time=0.05
[[ "${2:-}" == --quick ]] && min_time=0.005

callgrind_count ours BM_SphereCastOnBoard 'engine::Physics::sphere_cast*' --benchmark_min_time="$min_time"
callgrind_count bullet BM_BulletSphereCastOnBoard 'btCollisionWorld::convexSweepTest*' \
    --benchmark_min_time="$min_time"

python3 - "$root/scripts/lib" "$work/ours.out" "$work/bullet.out" <<'EOF'
import json
import sys

sys.path.insert(0, sys.argv[1])
from callgrind import collected_and_calls  # noqa: E402


def per_call(path, function):
    """Instructions collected, over the calls made to the function whose name starts so."""
    total, calls = collected_and_calls(path, function)
    return (round(total / calls) if calls else None), calls

ours, ours_calls = per_call(sys.argv[2], "engine::Physics::sphere_cast(")
bullet, bullet_calls = per_call(sys.argv[3], "btCollisionWorld::convexSweepTest(")
print(json.dumps({"ours_instructions": ours, "reference_instructions": bullet, "ours_casts": ours_calls,
                  "reference_casts": bullet_calls}))
EOF
