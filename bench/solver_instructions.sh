#!/usr/bin/env bash
# The instructions the solver spends on one board state, counted by callgrind: on the whole shipped
# pack (each level's set-up included) and on the level benchmark's large boards. A figure that
# repeats from run to run on a shared machine whose clock does not. Prints one JSON object.
#
#   bench/solver_instructions.sh BUILD_DIR [--quick]
#
# Everything inside SolveLevel is counted (the board's model, the search, the dead-state sweep),
# over the states the benchmark says each call searched. The quick pass leaves out the 30x30 board,
# which takes callgrind half a minute. Needs valgrind.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if (($# < 1)); then
    echo "usage: bench/solver_instructions.sh BUILD_DIR [--quick]" >&2
    exit 2
fi
# shellcheck source=SCRIPTDIR/../scripts/lib/callgrind.sh
source "$root/scripts/lib/callgrind.sh"
callgrind_prepare bench/solver_instructions.sh "$1" level_bench
quick=0
[[ "${2:-}" == --quick ]] && quick=1

# callgrind's output and the benchmark's JSON for one run of BENCHMARK. Under callgrind a first
# iteration already passes the minimum time, so each runs once.
count() {
    callgrind_count "$1" "$2" 'SolveLevel*' --benchmark_min_time=0.001 --benchmark_format=json
}
count pack BM_SolveEveryShippedLevel
count balls BM_SolveWithBalls/28
((quick)) || count large BM_SolveLargeBoardWithMergeableBalls

python3 - "$root/scripts/lib" "$work" <<'EOF'
import json
import os
import sys

sys.path.insert(0, sys.argv[1])
from callgrind import collected_and_calls  # noqa: E402


def per_state(work, name):
    """Instructions inside SolveLevel over the states the benchmark's calls searched."""
    out = os.path.join(work, name + ".out")
    if not os.path.exists(out):
        return None, None
    total, calls = collected_and_calls(out, "SolveLevel(")
    with open(os.path.join(work, name + ".stdout"), encoding="utf-8") as handle:
        run = json.load(handle)["benchmarks"][0]
    states = run.get("states")
    levels = run.get("levels", 1)
    if not calls or not states:
        return None, states
    return round(total / calls * levels / states), states


result = {}
for name in ("pack", "balls", "large"):
    instructions, states = per_state(sys.argv[2], name)
    result[name + "_instructions_per_state"] = instructions
    result[name + "_states"] = states
print(json.dumps(result))
EOF
