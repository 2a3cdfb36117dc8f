"""Reads a callgrind output file written with --toggle-collect: what the bench's instruction counts
are made of (bench/cast_instructions.sh, bench/solver_instructions.sh, which run callgrind through
scripts/lib/callgrind.sh)."""

import re


def collected_and_calls(path, function):
    """The instructions collected in the file and the calls made to the function whose name starts
    with `function` (the function --toggle-collect named), as (instructions, calls)."""
    names = {}
    total = 0
    calls = 0
    target = False
    with open(path, encoding="utf-8", errors="replace") as handle:
        for line in handle:
            if line.startswith("summary:") or line.startswith("totals:"):
                total = max(total, int(line.split()[1]))
                continue
            match = re.match(r"c?fn=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                if line.startswith("cfn="):
                    target = names.get(match.group(1), "").startswith(function)
                continue
            if line.startswith("calls=") and target:
                calls += int(line.split("=")[1].split()[0])
    return total, calls
