#!/usr/bin/env bash
# The frame the player sees, in the desktop window on Mesa's software renderer (llvmpipe) under
# Xvfb, against the bare window drawing one full-screen textured quad a frame at the same size.
#
#   bench/frame.sh BUILD_DIR [--quick]
#
# The game plays bench/play/minute.script (the first level with its hint, then level after level,
# a minute of game time from the second level on) with --frame-times, its frames unpaced; the
# frames are counted from the second level's load (the first level's hint animates at rest, which
# the game past it never shows). At 540x960 the whole minute; at 1080x2340 the script up to its
# "short run ends here" line (two levels past the first). The bare window draws as many frames at
# each size. Each is run once to warm the caches (the driver's shader cache among them), then
# measured. Peak resident memory is that of the 540x960 runs. --quick plays only the first two
# levels at both sizes, unwarmed, to show that it all runs. Prints one JSON object:
#   {"small": {"size", "frames", "median_wall_ms", "p99_wall_ms", "median_cpu_ms", "p99_cpu_ms",
#              "quad_median_wall_ms", "quad_p99_wall_ms", "quad_median_cpu_ms",
#              "peak_mib", "quad_peak_mib"},
#    "large": {the same, without the peaks}}
# Nothing is judged here. Anything missing (a program, Xvfb, GNU time) is said on standard error
# with exit code 2; a run that fails, with exit code 1.
set -euo pipefail
shopt -s inherit_errexit

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
script="$source_dir/bench/play/minute.script"
# shellcheck source=SCRIPTDIR/../scripts/lib/window_bench.sh
source "$source_dir/scripts/lib/window_bench.sh"
# A screen the tall window fits on as it is (a window taller than the screen is shrunk).
doubleroll_window_bench bench/frame.sh 1200x2400 "$@"

# The scripts each run plays: the whole minute, the short run, and the quick pass's first levels.
sed '/^# short run ends here/q' "$script" >"$scratch/short.script"
echo quit >>"$scratch/short.script"
awk '/^# level 3$/ { exit } { print }' "$script" >"$scratch/quick.script"
echo quit >>"$scratch/quick.script"

# play SIZE SCRIPT NAME: the game's run, its frame times in NAME.times, the trace in NAME.trace and
# its peak in NAME.peak (KiB).
play() {
    local size="$1" play_script="$2" name="$3"
    rm -rf "$scratch/data"
    if ! /usr/bin/time -f '%M' -o "$scratch/$name.peak" "$game" --window "$size" --seed 1 \
        --data-dir "$scratch/data" --script "$play_script" --trace --frame-times "$scratch/$name.times" \
        >"$scratch/$name.trace" 2>"$scratch/$name.err"; then
        echo "bench/frame.sh: the game's run at $size failed:" >&2
        tail -n 20 "$scratch/$name.err" >&2
        exit 1
    fi
}

# quads SIZE FRAMES NAME: the bare window's run, as play's.
quads() {
    local size="$1" frames="$2" name="$3"
    if ! /usr/bin/time -f '%M' -o "$scratch/$name.peak" "$bare" --window "$size" --frames "$frames" \
        --frame-times "$scratch/$name.times" >/dev/null 2>"$scratch/$name.err"; then
        echo "bench/frame.sh: the bare window's run at $size failed:" >&2
        tail -n 20 "$scratch/$name.err" >&2
        exit 1
    fi
}

# measure SIZE SCRIPT NAME: both programs at one size; prints the size's JSON object.
measure() {
    local size="$1" play_script="$2" name="$3"
    play "$size" "$play_script" "$name"
    python3 - "$scratch/$name" >"$scratch/$name.count" <<'PY'
import json, sys
base = sys.argv[1]
# The steady game: from the frame the second level is placed in.
start = None
with open(base + ".trace", encoding="utf-8") as trace:
    for line in trace:
        event = json.loads(line)
        if event.get("ev") == "level_loaded" and event.get("index") == 1:
            start = event["frame"]
            break
if start is None:
    sys.exit("bench/frame.sh: the play never reached the second level")
frames = [l for l in open(base + ".times", encoding="utf-8") if not l.startswith("#")]
print(sum(1 for l in frames if int(l.split()[0]) >= start), start)
PY
    local frames start
    read -r frames start <"$scratch/$name.count"
    quads "$size" "$frames" "$name-quad"
    python3 - "$scratch/$name" "$size" "$start" <<'PY'
import json, sys
base, size, start = sys.argv[1], sys.argv[2], int(sys.argv[3])

def read(path, first):
    wall, cpu = [], []
    with open(path, encoding="utf-8") as times:
        for line in times:
            if line.startswith("#"):
                continue
            frame, w, c = line.split()
            if int(frame) >= first:
                wall.append(float(w))
                cpu.append(float(c))
    return wall, cpu

def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]

def peak(path):
    return round(int(open(path, encoding="utf-8").read().split()[-1]) / 1024, 1)

wall, cpu = read(base + ".times", start)
quad_wall, quad_cpu = read(base + "-quad.times", 1)
print(json.dumps({
    "size": size, "frames": len(wall),
    "median_wall_ms": quantile(wall, 0.5), "p99_wall_ms": quantile(wall, 0.99),
    "median_cpu_ms": quantile(cpu, 0.5), "p99_cpu_ms": quantile(cpu, 0.99),
    "quad_median_wall_ms": quantile(quad_wall, 0.5), "quad_p99_wall_ms": quantile(quad_wall, 0.99),
    "quad_median_cpu_ms": quantile(quad_cpu, 0.5),
    "peak_mib": peak(base + ".peak"), "quad_peak_mib": peak(base + "-quad.peak"),
}))
PY
}

if ((quick)); then
    small_script="$scratch/quick.script"
    large_script="$scratch/quick.script"
else
    small_script="$script"
    large_script="$scratch/short.script"
fi
# A warm-up of both programs fills the driver's shader cache and the game's font cache (the quick
# pass, which only shows that it all runs, goes without).
if ((!quick)); then
    play 540x960 "$scratch/quick.script" warm
    quads 540x960 10 warm-quad
fi
small="$(measure 540x960 "$small_script" small)"
large="$(measure 1080x2340 "$large_script" large)"
printf '{"small": %s, "large": %s}\n' "$small" "$large"
