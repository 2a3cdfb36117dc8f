#!/usr/bin/env python3
"""The table scripts/bench prints, and the results file it writes, from the raw outputs of one run.

Reads, from --raw: NAME.json (Google Benchmark's JSON of each benchmark program), startup.json,
frame.json, web.json, cast_instructions.json and solver_instructions.json (one object each, when
they ran). Every figure of the table is compared with its reference and its goal; a figure whose
inputs are missing is "not measured". Nothing here fails on a figure.
"""

import argparse
import datetime
import json
import os
import platform
import sys

MIB = 1024 * 1024


def load_json(path):
    try:
        with open(path, encoding="utf-8") as handle:
            return json.load(handle)
    except (OSError, ValueError):
        return None


def benchmark_times(raw):
    """{program: {benchmark name: {"ns": cpu time in ns, "counters": {...}}}}.

    With repetitions the median is taken; a single pass gives its one iteration entry."""
    programs = {}
    for entry in sorted(os.listdir(raw)):
        if not entry.endswith("_bench.json"):
            continue
        document = load_json(os.path.join(raw, entry))
        if not document:
            continue
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
        found = {}
        for run in document.get("benchmarks", []):
            name = run.get("run_name", run.get("name"))
            aggregate = run.get("aggregate_name")
            if run.get("run_type") == "aggregate" and aggregate != "median":
                continue
            if name in found and not aggregate:
                continue  # a median already read wins over single repetitions
            counters = {
                key: value
                for key, value in run.items()
                if key not in ("name", "run_name", "run_type", "family_index", "per_family_instance_index",
                               "repetitions", "repetition_index", "threads", "iterations", "real_time",
                               "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "label")
                and isinstance(value, (int, float))
            }
            unit = scale.get(run.get("time_unit", "ns"), 1.0)
            found[name] = {
                "ns": run["cpu_time"] * unit,
                "real_ns": run["real_time"] * unit,
                "counters": counters,
            }
        programs[entry[: -len(".json")]] = {"context": document.get("context", {}), "benchmarks": found}
    return programs


def find(programs, name):
    for program in programs.values():
        if name in program["benchmarks"]:
            return program["benchmarks"][name]
    return None


def format_time(ns):
    if ns is None:
        return "not measured"
    if ns >= 1e9:
        return f"{ns / 1e9:.3g} s"
    if ns >= 1e6:
        return f"{ns / 1e6:.3g} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.3g} µs"
    return f"{ns:.3g} ns"


def row(figure, ours, reference, ratio, goal, met, **values):
    return {
        "figure": figure,
        "ours": ours,
        "reference": reference,
        "ratio": ratio,
        "goal": goal,
        "met": met,
        "values": values,
    }


def not_measured(figure, reference, goal):
    return row(figure, "not measured", reference, None, goal, None)


def time_rows(programs, cast_instructions=None):
    rows = []
    budget_ns = 1e9 / 60.0
    for figure, name in (
        ("frame while sliding (largest board)", "BM_GameFrameDuringSlide"),
        ("frame at rest (largest board)", "BM_GameFrameAtRest"),
    ):
        goal = "≤ 16 µs"
        result = find(programs, name)
        if result is None:
            rows.append(not_measured(figure, "16.7 ms budget", goal))
            continue
        ns = result["ns"]
        rows.append(row(figure, format_time(ns), "16.7 ms budget", ns / budget_ns, goal, ns <= 16e3,
                        ours_ns=ns, reference_ns=budget_ns))

    # Ours must be at least ten times as fast as Bullet's sweep on the same colliders and casts. A
    # time is one iteration of the benchmark, the four casts from the moving ball; the instructions
    # a cast (callgrind, when it ran) stand beside it: they repeat from run to run where the shared
    # machine's clock does not.
    figure, goal = "sphere cast vs Bullet", "≥ 10× faster (ratio ≤ 0.1)"
    ours, bullet = find(programs, "BM_SphereCastOnBoard"), find(programs, "BM_BulletSphereCastOnBoard")
    counted = cast_instructions or {}
    ours_instructions, bullet_instructions = counted.get("ours_instructions"), counted.get("reference_instructions")

    def with_instructions(text, instructions):
        return f"{text} (4 casts), {instructions:,} instructions a cast" if instructions else text

    if ours is None or bullet is None:
        rows.append(row(figure, format_time(ours["ns"]) if ours else "not measured",
                        format_time(bullet["ns"]) if bullet else "not measured", None, goal, None))
    else:
        ratio = ours["ns"] / bullet["ns"]
        disagreements = ours["counters"].get("disagreements", bullet["counters"].get("disagreements"))
        met = ratio <= 0.1 and (disagreements is None or disagreements == 0)
        if disagreements is not None:
            goal += ", 0 disagreements"
        rows.append(row(figure, with_instructions(format_time(ours["ns"]), ours_instructions),
                        with_instructions(format_time(bullet["ns"]), bullet_instructions), ratio, goal, met,
                        ours_ns=ours["ns"], reference_ns=bullet["ns"], disagreements=disagreements,
                        ours_instructions_a_cast=ours_instructions,
                        reference_instructions_a_cast=bullet_instructions))

    figure, goal = "broadcast to 6 listeners vs a std::function loop", "ratio ≤ 1.5"
    ours, loop = find(programs, "BM_BroadcastToSixListeners"), find(programs, "BM_FunctionLoopSixListeners")
    if ours is None or loop is None:
        rows.append(not_measured(figure, "std::function loop", goal))
    else:
        ratio = ours["ns"] / loop["ns"]
        rows.append(row(figure, format_time(ours["ns"]), format_time(loop["ns"]), ratio, goal, ratio <= 1.5,
                        ours_ns=ours["ns"], reference_ns=loop["ns"]))

    # The bake a first launch or a first visit waits on, beside stb's bake of the same bytes.
    figure, goal = "glyph distance bake (both faces' Latin-1) vs stb's", "ratio ≤ 0.5"
    ours, stb = find(programs, "BM_BakeLatinGlyphs"), find(programs, "BM_BakeLatinGlyphsReference")
    if ours is None or stb is None:
        rows.append(not_measured(figure, "stb_truetype's bake", goal))
    else:
        ratio = ours["ns"] / stb["ns"]
        rows.append(row(figure, format_time(ours["ns"]), format_time(stb["ns"]), ratio, goal, ratio <= 0.5,
                        ours_ns=ours["ns"], reference_ns=stb["ns"]))
    return rows


def startup_rows(startup):
    figure, goal = "start-up to the first frame vs a bare window", "ratio ≤ 1.3"
    if not startup or "game_startup_s" not in startup or "bare_startup_s" not in startup:
        rows = [not_measured(figure, "bare SDL2 + GL window", goal)]
    else:
        game, bare = startup["game_startup_s"], startup["bare_startup_s"]
        ratio = game / bare if bare else None
        rows = [row(figure, f"{game:.3g} s", f"{bare:.3g} s", ratio, goal, ratio is not None and ratio <= 1.3,
                    ours_s=game, reference_s=bare, runs=startup.get("runs"))]

    figure, goal = "peak memory vs a bare window", "≤ 1.3 × bare + 20 MiB"
    if not startup or "game_peak_mib" not in startup or "bare_peak_mib" not in startup:
        rows.append(not_measured(figure, "bare SDL2 + GL window", goal))
    else:
        game, bare = startup["game_peak_mib"], startup["bare_peak_mib"]
        limit = 1.3 * bare + 20.0
        rows.append(row(figure, f"{game:.1f} MiB", f"{bare:.1f} MiB", game / bare if bare else None,
                        f"{goal} = {limit:.1f} MiB", game <= limit, ours_mib=game, reference_mib=bare,
                        limit_mib=limit))
    return rows


def solver_rows(programs, solver_instructions=None):
    figure, goal = "solver, whole shipped pack", "< 0.5 s"
    result = find(programs, "BM_SolveEveryShippedLevel")
    if result is None:
        return [not_measured(figure, "—", goal)]
    ns = result["ns"]
    rows = [row(figure, format_time(ns), "—", None, goal, ns < 0.5e9, ours_ns=ns,
                levels=result["counters"].get("levels"))]
    # The search's own cost a state, on the pack (where each level's set-up weighs in) and on the
    # large boards, against the 100 ns goal; and the large board's whole search against half a second.
    # The instructions a state (callgrind, when it ran) stand beside the times: they repeat from run
    # to run where the shared machine's clock does not.
    counted = solver_instructions or {}
    for figure, name, key in (("solver per state, whole shipped pack", "BM_SolveEveryShippedLevel", "pack"),
                              ("solver per state, 18x18 board of 32 balls", "BM_SolveWithBalls/32", None),
                              ("solver per state, 30x30 board of 24 mergeable balls",
                               "BM_SolveLargeBoardWithMergeableBalls", "large")):
        goal = "≤ 100 ns"
        found = find(programs, name)
        states = found["counters"].get("states") if found else None
        if not states:
            rows.append(not_measured(figure, "—", goal))
            continue
        per_state = found["ns"] / states
        instructions = counted.get(f"{key}_instructions_per_state") if key else None
        text = f"{format_time(per_state)} ({states:,.0f} states)"
        if instructions:
            text += f", {instructions:,} instructions a state"
        rows.append(row(figure, text, "—", None, goal, per_state <= 100, ours_ns=per_state, states=states,
                        instructions_per_state=instructions))
    figure, goal = "solver, 30x30 board of 24 mergeable balls, full search", "< 0.5 s"
    large = find(programs, "BM_SolveLargeBoardWithMergeableBalls")
    if large is None:
        rows.append(not_measured(figure, "—", goal))
    else:
        rows.append(row(figure, format_time(large["ns"]), "—", None, goal, large["ns"] < 0.5e9,
                        ours_ns=large["ns"], states=large["counters"].get("states")))
    figure, goal = "dead-end check, slowest board at rest", "< 2 ms"
    check = find(programs, "BM_DeadEndCheckSlowestRest")
    if check is None:
        rows.append(not_measured(figure, "—", goal))
    else:
        rows.append(row(figure, format_time(check["ns"]), "—", None, goal, check["ns"] < 2e6,
                        ours_ns=check["ns"]))
    return rows


def frame_rows(frame):
    """The drawn frame in the window against the bare window's one-quad frame, and the memory after play."""
    rows = []
    reference = "one textured quad a frame"
    for key, size, checks in (
        ("small", "540x960", (("median", "median_wall_ms", 1000.0 / 60.0), ("99th percentile", "p99_wall_ms", 33.0))),
        ("large", "1080x2340", (("median", "median_wall_ms", 33.0),)),
    ):
        entry = (frame or {}).get(key)
        for label, field, goal_ms in checks:
            figure = f"drawn frame while playing, window {size}, llvmpipe, {label}"
            goal = f"≤ {goal_ms:.3g} ms wall"
            if not entry or field not in entry:
                rows.append(not_measured(figure, reference, goal))
                continue
            cpu_field = field.replace("wall", "cpu")
            quad_field = "quad_" + field
            wall, quad = entry[field], entry.get(quad_field)
            ours = f"{wall:.3g} ms wall ({entry.get(cpu_field, 0):.3g} ms CPU)"
            theirs = (f"{quad:.3g} ms wall ({entry.get('quad_median_cpu_ms', 0):.3g} ms CPU)"
                      if quad is not None and field.startswith("median") else
                      f"{quad:.3g} ms wall" if quad is not None else reference)
            rows.append(row(figure, ours, theirs, wall / quad if quad else None, goal, wall <= goal_ms,
                            ours_wall_ms=wall, ours_cpu_ms=entry.get(cpu_field), reference_wall_ms=quad,
                            reference_cpu_ms=entry.get("quad_median_cpu_ms"), frames=entry.get("frames")))
    figure, goal = "peak memory after a minute of play vs the bare window", "≤ 1.3 × bare + 20 MiB"
    entry = (frame or {}).get("small")
    if not entry or "peak_mib" not in entry or "quad_peak_mib" not in entry:
        rows.append(not_measured(figure, "bare window, as many quads", goal))
    else:
        game, bare = entry["peak_mib"], entry["quad_peak_mib"]
        limit = 1.3 * bare + 20.0
        rows.append(row(figure, f"{game:.1f} MiB", f"{bare:.1f} MiB", game / bare if bare else None,
                        f"{goal} = {limit:.1f} MiB", game <= limit, ours_mib=game, reference_mib=bare,
                        limit_mib=limit))
    return rows


def web_rows(web):
    if web is None:
        return []
    rows = []
    wasm = web.get("wasm_gzip_bytes")
    if wasm is None:
        rows.append(not_measured("web: .wasm gzipped", "1.5 MB budget", "≤ 1.5 MB"))
    else:
        rows.append(row("web: .wasm gzipped", f"{wasm / 1e6:.2f} MB", "1.5 MB budget", wasm / 1.5e6, "≤ 1.5 MB",
                        wasm <= 1.5e6, bytes=wasm))
    page = web.get("page_gzip_bytes")
    if page is None:
        rows.append(not_measured("web: the page, every file gzipped", "0.6 MB budget", "≤ 0.6 MB"))
    else:
        rows.append(row("web: the page, every file gzipped", f"{page / 1e6:.3g} MB", "0.6 MB budget", page / 0.6e6,
                        "≤ 0.6 MB", page <= 0.6e6, bytes=page, files=web.get("page_files")))
    for key, figure, budget in (
        ("first_frame_ms", "web: first frame after navigation", 500.0),
        ("longest_play_frame_ms", "web: longest frame of play (script time)", 1000.0 / 60.0),
        ("phone_median_gap_ms", "web: 390x844 at ratio 3, median gap between frames of play", 33.0),
    ):
        value = web.get(key)
        goal = f"≤ {budget:.4g} ms"
        if value is None:
            rows.append(not_measured(figure, f"{budget:.4g} ms budget", goal))
        else:
            rows.append(row(figure, f"{value:.4g} ms", f"{budget:.4g} ms budget", value / budget, goal,
                            value <= budget, ours_ms=value))
    figure, goal = "web: 390x844 at ratio 3, longest frame gap of play over the median", "≤ 3×"
    longest, median = web.get("phone_longest_gap_ms"), web.get("phone_median_gap_ms")
    if longest is None or not median:
        rows.append(not_measured(figure, "the median gap", goal))
    else:
        rows.append(row(figure, f"{longest:.4g} ms", f"{median:.4g} ms", longest / median, goal,
                        longest <= 3.0 * median, ours_ms=longest, reference_ms=median,
                        frames=web.get("phone_frames")))
    return rows


def series(programs, family):
    """{N: cpu ns} of the benchmarks FAMILY/N."""
    out = {}
    for program in programs.values():
        for name, result in program["benchmarks"].items():
            if name.startswith(family + "/"):
                argument = name[len(family) + 1:].split("/")[0]
                if argument.isdigit():
                    out[int(argument)] = result
    return dict(sorted(out.items()))


def growth(programs):
    families = {
        "frame_at_rest_by_board": "BM_GameFrameAtRestOnBoard",
        "frame_sliding_by_board": "BM_GameFrameDuringSlideOnBoard",
        "cast_by_board": "BM_SphereCastOnBoardSize",
        "bullet_cast_by_board": "BM_BulletSphereCastOnBoardSize",
        "solver_by_balls": "BM_SolveWithBalls",
    }
    out = {}
    for key, family in families.items():
        found = series(programs, family)
        out[key] = {
            "benchmark": family,
            "points": [{"n": n, "ns": result["ns"], "counters": result["counters"]} for n, result in found.items()],
        }
    return out


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as handle:
            for line in handle:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def print_table(rows):
    header = ("figure", "ours", "reference", "ratio", "goal", "met")
    lines = [header]
    for entry in rows:
        ratio = "—" if entry["ratio"] is None else f"{entry['ratio']:.3g}"
        met = "not measured" if entry["met"] is None else ("yes" if entry["met"] else "NO")
        lines.append((entry["figure"], entry["ours"], entry["reference"], ratio, entry["goal"], met))
    widths = [max(len(line[column]) for line in lines) for column in range(len(header))]
    for index, line in enumerate(lines):
        print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())
        if index == 0:
            print("  ".join("-" * width for width in widths))


def print_growth(found):
    for key, entry in found.items():
        if entry["points"]:
            points = ", ".join(f"{point['n']}: {format_time(point['ns'])}" for point in entry["points"])
            print(f"{entry['benchmark']}/N  {points}")


def markdown(machine, rows, found):
    """The table and the growth series as docs/PERFORMANCE.md shows them."""
    lines = [f"Machine: {machine['cpu']}, {machine['nproc']} threads, {machine['system']}; {machine['date']}; "
             f"{machine['build']} build; {machine['time']}.", "",
             "| figure | ours | reference | ratio | goal | met |", "|---|---|---|---|---|---|"]
    for entry in rows:
        ratio = "—" if entry["ratio"] is None else f"{entry['ratio']:.3g}"
        met = "not measured" if entry["met"] is None else ("yes" if entry["met"] else "**no**")
        lines.append(f"| {entry['figure']} | {entry['ours']} | {entry['reference']} | {ratio} | {entry['goal']} | {met} |")
    for key, entry in found.items():
        lines += ["", f"`{entry['benchmark']}/N`:", ""]
        if not entry["points"]:
            lines.append("not measured")
            continue
        counters = sorted({name for point in entry["points"] for name in point["counters"]})
        # One column a counter, and none at all for a benchmark without counters.
        lines.append("| " + " | ".join(["N", "time", *counters]) + " |")
        lines.append("|" + "---|" * (2 + len(counters)))
        for point in entry["points"]:
            cells = [f"{point['counters'][name]:.6g}" if name in point["counters"] else "" for name in counters]
            lines.append("| " + " | ".join([str(point["n"]), format_time(point["ns"]), *cells]) + " |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--raw", required=True, help="the folder of the run's raw outputs")
    parser.add_argument("--out", required=True, help="the results file to write")
    parser.add_argument("--quick", action="store_true", help="the run was a quick pass")
    parser.add_argument("--markdown", help="also write the table and the series as Markdown here")
    arguments = parser.parse_args()

    programs = benchmark_times(arguments.raw)
    startup = load_json(os.path.join(arguments.raw, "startup.json"))
    web = load_json(os.path.join(arguments.raw, "web.json"))
    frame = load_json(os.path.join(arguments.raw, "frame.json"))
    cast_instructions = load_json(os.path.join(arguments.raw, "cast_instructions.json"))
    solver_instructions = load_json(os.path.join(arguments.raw, "solver_instructions.json"))

    rows = (time_rows(programs, cast_instructions) + startup_rows(startup) + frame_rows(frame)
            + solver_rows(programs, solver_instructions) + web_rows(web))
    found = growth(programs)
    machine = {
        "nproc": os.cpu_count(),
        "cpu": cpu_model(),
        "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
        "system": f"{platform.system()} {platform.release()}",
        "build": "Release",
        "quick": arguments.quick,
        "time": "CPU time of the benchmark thread, median of 5 repetitions" if not arguments.quick
        else "CPU time of the benchmark thread, one short pass",
    }

    print()
    print(f"doubleroll benchmarks, {machine['date']}, {machine['cpu']}, {machine['nproc']} threads"
          + (" (quick pass: rough figures)" if arguments.quick else ""))
    print()
    print_table(rows)
    print()
    print_growth(found)

    results = {
        "machine": machine,
        "figures": rows,
        "growth": found,
        "startup": startup,
        "frame": frame,
        "web": web,
        "benchmarks": {name: program["benchmarks"] for name, program in programs.items()},
    }
    with open(arguments.out + ".tmp", "w", encoding="utf-8") as handle:
        json.dump(results, handle, indent=2, ensure_ascii=False)
        handle.write("\n")
    os.replace(arguments.out + ".tmp", arguments.out)
    print()
    print(f"written: {arguments.out}")
    if arguments.markdown:
        with open(arguments.markdown, "w", encoding="utf-8") as handle:
            handle.write(markdown(machine, rows, found))
        print(f"written: {arguments.markdown} (the table for docs/PERFORMANCE.md)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
