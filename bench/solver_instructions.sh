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

if (($# < 1)); then
    echo "usage: bench/solver_instructions.sh BUILD_DIR [--quick]" >&2
    exit 2
fi
program="$1/bench/level_bench"
[[ -x "$program" ]] || {
    echo "bench/solver_instructions.sh: $program is not built" >&2
    exit 1
}
command -v valgrind >/dev/null || {
    echo "bench/solver_instructions.sh: valgrind is not installed" >&2
    exit 1
}
quick=0
[[ "${2:-}" == --quick ]] && quick=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# count NAME BENCHMARK: callgrind's output and the benchmark's JSON for one run of BENCHMARK. Under
# callgrind a first iteration already passes the minimum time, so each runs once.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" --toggle-collect='SolveLevel*' \
        "$program" --benchmark_filter="^$2\$" --benchmark_min_time=0.001 --benchmark_format=json \
        >"$work/$1.json" 2>"$work/$1.log" || {
        echo "bench/solver_instructions.sh: $2 failed under valgrind:" >&2
        tail -n 20 "$work/$1.log" >&2
        exit 1
    }
}
count pack BM_SolveEveryShippedLevel
count balls BM_SolveWithBalls/28
((quick)) || count large BM_SolveLargeBoardWithMergeableBalls

python3 - "$work" <<'EOF'
import json
import os
import re
import sys


def per_state(work, name):
    """Instructions inside SolveLevel over the states the benchmark's calls searched."""
    out = os.path.join(work, name + ".out")
    if not os.path.exists(out):
        return None, None
    names = {}
    total = 0
    calls = 0
    target = False
    with open(out, encoding="utf-8", errors="replace") as handle:
        for line in handle:
            if line.startswith("summary:") or line.startswith("totals:"):
                total = max(total, int(line.split()[1]))
                continue
            match = re.match(r"c?fn=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                if line.startswith("cfn="):
                    target = names.get(match.group(1), "").startswith("SolveLevel(")
                continue
            if line.startswith("calls=") and target:
                calls += int(line.split("=")[1].split()[0])
    with open(os.path.join(work, name + ".json"), encoding="utf-8") as handle:
        run = json.load(handle)["benchmarks"][0]
    states = run.get("states")
    levels = run.get("levels", 1)
    if not calls or not states:
        return None, states
    return round(total / calls * levels / states), states


result = {}
for name in ("pack", "balls", "large"):
    instructions, states = per_state(sys.argv[1], name)
    result[name + "_instructions_per_state"] = instructions
    result[name + "_states"] = states
print(json.dumps(result))
EOF
