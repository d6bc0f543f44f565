#!/usr/bin/env python3
"""Measures tallyquill-count beside its peers for bench/peers.sh.

Every row runs each tool once unmeasured under /usr/bin/time (peak memory,
and the tool's own word total as a check that it really read the files),
then times the tools in rounds with hyperfine, one run of each tool per
round, so that a change in the machine's load falls on all of them alike.
Each tool is run as often as fits a time budget per row, between a least
and a most number of runs, so slow tools take part in the first rounds
only. Prints a Markdown table of
CPU (user + system) and wall medians, their ratios to tallyquill-count and
the peak memory, then the goals of each row.
"""

import argparse
import json
import os
import platform
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

PPTX_SUFFIXES = {".pptx", ".pptm", ".ppsx", ".ppsm", ".potx", ".potm"}
PPT_SUFFIXES = {".ppt", ".pps", ".pot"}
# The decks whose words come from a vocabulary, by row key: their slides,
# which also name their folders (bench/peers.sh writes them).
VOCABULARY_DECKS = {"short-vocabulary": 10_000, "long-vocabulary": 90_000}

# A tool whose unmeasured run took longer than this is not run again: that
# run is its measurement.
ONE_RUN_SECONDS = 60.0


@dataclass
class Tool:
    name: str
    command: list
    # The word total and the number of unreadable files, from stdout and stderr.
    read_totals: object = None
    # Seconds the unmeasured run may take before it is stopped.
    cap: float = 1800.0


@dataclass
class Result:
    tool: Tool
    words: str = "-"
    peak_kib: int = 0
    cpu: list = field(default_factory=list)
    wall: list = field(default_factory=list)
    note: str = ""
    # Wall seconds of the unmeasured run.
    seconds: float = 0.0


@dataclass
class Row:
    key: str
    label: str
    files: list
    tools: list
    tiny: bool = False
    results: list = field(default_factory=list)

    def result(self, name):
        return next((r for r in self.results if r.tool.name == name and r.cpu), None)


def tally_line(stdout, _stderr, _files):
    """The "files N unreadable U words W" line of the runners in bench/peers."""
    match = re.search(r"unreadable (\d+) .*?words (\d+)", stdout)
    return (int(match.group(2)), int(match.group(1))) if match else None


def tallyquill_totals(_stdout, stderr, files):
    match = re.search(r"^ Word count: (\d+)", stderr, re.MULTILINE)
    if not match:
        return None
    named = set(files)
    unreadable = sum(1 for line in stderr.splitlines() if line.partition(": ")[0] in named)
    return int(match.group(1)), unreadable


def whitespace_words(stdout, _stderr, _files):
    return len(stdout.split()), None


def unmeasured_run(tool, files, scratch):
    """Runs `tool` once: peak memory, word total, and its times as a fallback."""
    result = Result(tool)
    stats = scratch / "time.txt"
    command = ["/usr/bin/time", "-f", "%e %U %S %M", "-o", str(stats),
               "timeout", "-s", "KILL", str(int(tool.cap))] + tool.command + files
    start = time.monotonic()
    with open(scratch / "out.txt", "w+b") as out, open(scratch / "err.txt", "w+b") as err:
        completed = subprocess.run(command, stdout=out, stderr=err, check=False)
        out.seek(0)
        err.seek(0)
        stdout = out.read().decode("utf-8", "replace")
        stderr = err.read().decode("utf-8", "replace")
    elapsed = time.monotonic() - start
    result.seconds = elapsed
    fields = stats.read_text().split()[-4:] if stats.exists() else []
    if completed.returncode == 137 or elapsed >= tool.cap:
        result.note = f"stopped after {tool.cap:.0f} s"
        return result
    totals = tool.read_totals(stdout, stderr, files)
    if totals is None or len(fields) != 4:
        result.note = f"failed: exit status {completed.returncode} after {elapsed:.0f} s"
        return result
    words, unreadable = totals
    result.words = f"{words:,}" + (f" ({unreadable} unreadable)" if unreadable else "")
    if words == 0:
        # Timing a tool that read nothing would flatter it.
        reason = stderr.strip().splitlines()[0][:160] if stderr.strip() else f"exit status {completed.returncode}"
        result.note = f"read no text ({reason})"
        return result
    result.peak_kib = int(fields[3])
    if elapsed > ONE_RUN_SECONDS:
        result.wall = [float(fields[0])]
        result.cpu = [float(fields[1]) + float(fields[2])]
        result.note = "one run"
    return result


def hyperfine_round(results, files, scratch):
    """One run of each tool in `results`, timed by hyperfine."""
    export = scratch / "round.json"
    command = ["hyperfine", "-N", "-i", "--runs", "1", "--style", "none", "--output", "null",
               "--export-json", str(export)]
    for result in results:
        command += ["-n", result.tool.name, shlex.join(result.tool.command + files)]
    completed = subprocess.run(command, capture_output=True, text=True, check=False)
    if completed.returncode != 0:
        sys.exit(f"hyperfine failed: {completed.stderr.strip()}")
    measured = {entry["command"]: entry for entry in json.loads(export.read_text())["results"]}
    for result in results:
        entry = measured[result.tool.name]
        result.wall.append(entry["times"][0])
        result.cpu.append(entry["user"] + entry["system"])


def warm_page_cache(files):
    for path in files:
        with open(path, "rb") as data:
            while data.read(1 << 20):
                pass


@dataclass
class Repetitions:
    least: int
    most: int
    most_tiny: int
    # Seconds each tool may take in the timed runs of one row.
    budget: float

    def runs(self, seconds, tiny):
        fitting = int(self.budget / max(seconds, 1e-3))
        return max(self.least, min(self.most_tiny if tiny else self.most, fitting))


def measure(row, repetitions, scratch):
    warm_page_cache(row.files)
    row.results = [unmeasured_run(tool, row.files, scratch) for tool in row.tools]
    wanted = {id(r): repetitions.runs(r.seconds, row.tiny) for r in row.results if not r.note}
    for _ in range(max(wanted.values(), default=0)):
        taking_part = [r for r in row.results if len(r.cpu) < wanted.get(id(r), 0)]
        if taking_part:
            hyperfine_round(taking_part, row.files, scratch)


def format_seconds(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 0.01:
        return f"{seconds * 1000:.1f} ms"
    return f"{seconds * 1000:.2f} ms"


def format_ratio(value, reference):
    return f"{value / reference:.2f}x" if reference > 0 else "-"


def table(rows):
    lines = ["| Input | Tool | Words read | CPU median | Wall median | CPU / tallyquill | "
             "Wall / tallyquill | Peak memory | Runs |",
             "|---|---|---:|---:|---:|---:|---:|---:|---:|"]
    for row in rows:
        reference = row.result("tallyquill")
        for result in row.results:
            if not result.cpu:
                lines.append(f"| {row.label} | {result.tool.name} | {result.words} | {result.note} "
                             "| | | | | |")
                continue
            cpu = statistics.median(result.cpu)
            wall = statistics.median(result.wall)
            cpu_ratio = format_ratio(cpu, statistics.median(reference.cpu)) if reference else "-"
            wall_ratio = format_ratio(wall, statistics.median(reference.wall)) if reference else "-"
            lines.append(f"| {row.label} | {result.tool.name} | {result.words} | {format_seconds(cpu)} | "
                         f"{format_seconds(wall)} | {cpu_ratio} | {wall_ratio} | "
                         f"{result.peak_kib / 1024:.1f} MiB | {len(result.cpu)} |")
    return "\n".join(lines)


def goal_lines(rows):
    """Each goal with the measured figure and whether it is met."""
    lines = []

    def median_of(row, name, kind):
        result = row.result(name) if row else None
        return statistics.median(getattr(result, kind)) if result else None

    def check(text, value, target, at_most=True, unit="x"):
        if value is None:
            lines.append(f"- {text}: not measured")
            return
        met = value <= target if at_most else value >= target
        shown = format_seconds(value) if unit == "s" else f"{value:.2f}x"
        lines.append(f"- {text}: {shown} ({'met' if met else 'not met'})")

    by_key = {row.key: row for row in rows}

    def ratio(key, name, over, kind="cpu"):
        row = by_key.get(key)
        a, b = median_of(row, name, kind), median_of(row, over, kind)
        return a / b if a is not None and b else None

    check("generated decks: POI CPU / tallyquill CPU, at least 50x",
          ratio("generated", "Apache POI", "tallyquill"), 50, at_most=False)
    check("generated decks: POI wall / tallyquill wall, at least 50x",
          ratio("generated", "Apache POI", "tallyquill", "wall"), 50, at_most=False)
    check("generated decks: tallyquill CPU / floor CPU, at most 3x",
          ratio("generated", "tallyquill", "floor"), 3)
    check("real .pptx: tallyquill CPU / floor CPU, at most 3x", ratio("real-pptx", "tallyquill", "floor"), 3)
    check("real .ppt: tallyquill wall / catppt wall, at most 1x",
          ratio("real-ppt", "tallyquill", "catppt", "wall"), 1)
    check("real .ppt: tallyquill CPU / catppt CPU, at most 1x", ratio("real-ppt", "tallyquill", "catppt"), 1)
    for key, text in (("tiny-pptx", "one small .pptx"), ("tiny-ppt", "one small .ppt")):
        check(f"{text}, whole process: tallyquill wall median, under 3 ms",
              median_of(by_key.get(key), "tallyquill", "wall"), 0.003, unit="s")
    check("90,000 slides, a vocabulary of 20,000 words: tallyquill CPU, under 1 s",
          median_of(by_key.get("long-vocabulary"), "tallyquill", "cpu"), 1.0, unit="s")
    per_slide = {}
    for key, slides in VOCABULARY_DECKS.items():
        cpu = median_of(by_key.get(key), "tallyquill", "cpu")
        if cpu:
            per_slide[slides] = cpu / slides * 1e6
    if per_slide:
        lines.append("- linear in slides: " + ", ".join(
            f"{us:.1f} us of CPU per slide at {slides:,} slides" for slides, us in per_slide.items()))
    check("90,000 slides of made-up words (2.7 million distinct): tallyquill CPU, under 1 s",
          median_of(by_key.get("long"), "tallyquill", "cpu"), 1.0, unit="s")
    return lines


def command_output(command):
    try:
        completed = subprocess.run(command, capture_output=True, text=True, check=False)
        return (completed.stdout + completed.stderr).strip().splitlines()[0]
    except (OSError, IndexError):
        return "?"


def machine_lines(args):
    cpu_model = "?"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu_model = line.partition(":")[2].strip()
            break
    system = platform.platform()
    os_release = Path("/etc/os-release")
    if os_release.exists():
        match = re.search(r'^PRETTY_NAME="?([^"\n]*)', os_release.read_text(), re.MULTILINE)
        system = match.group(1) if match else system
    officeparser = json.loads((Path(args.node_modules) / "officeparser" / "package.json").read_text())["version"]
    return [
        f"Machine: {os.cpu_count()} cores, {cpu_model}, {system}",
        f"tallyquill-count: {args.tallyquill} ({command_output([args.tallyquill, '--version'])})",
        f"Apache POI {command_output(['dpkg-query', '-W', '-f', '${Version}', 'libapache-poi-java'])} "
        f"({command_output(['java', '-version'])}); officeparser {officeparser} "
        f"(Node.js {command_output(['node', '--version'])}); catppt from catdoc "
        f"{command_output(['dpkg-query', '-W', '-f', '${Version}', 'catdoc'])}; floor: libdeflate "
        f"{command_output(['pkg-config', '--modversion', 'libdeflate'])}; "
        f"{command_output(['hyperfine', '--version'])}",
    ]


def presentations(folder, suffixes):
    return sorted(str(p) for p in Path(folder).rglob("*") if p.is_file() and p.suffix.lower() in suffixes)


def size_text(files):
    total = sum(os.path.getsize(f) for f in files)
    return f"{total / 1e6:.1f} MB" if total >= 1e6 else f"{total / 1e3:.0f} kB"


def small_ppt(args, candidates):
    """The smallest .ppt that tallyquill-count and catppt both read text from:
    catppt reads no text from the .ppt files LibreOffice writes."""
    for path in sorted(candidates, key=os.path.getsize):
        counted = subprocess.run([args.tallyquill, path], capture_output=True, check=False)
        printed = subprocess.run(["catppt", path], capture_output=True, check=False)
        if counted.returncode == 0 and printed.stdout.split():
            return [path]
    return []


def build_rows(args):
    node = ["node", str(Path(__file__).with_name("officeparser_word_count.js")), args.node_modules]
    tallyquill = Tool("tallyquill", [args.tallyquill], read_totals=tallyquill_totals)
    floor = Tool("floor", [args.floor], read_totals=tally_line)
    poi = Tool("Apache POI", ["java", "-cp", args.poi_classpath, "PoiWordCount"], read_totals=tally_line)
    officeparser = Tool("officeparser", node, read_totals=tally_line)
    catppt = Tool("catppt", ["catppt"], read_totals=whitespace_words)
    pptx_tools = [tallyquill, floor, poi, officeparser]
    ppt_tools = [tallyquill, catppt, poi]

    rows = []

    def add(key, label, files, tools, tiny=False):
        if not files:
            print(f"left out, no files: {label}", file=sys.stderr)
            return
        described = f"{len(files)} files, {size_text(files)}" if len(files) > 1 else size_text(files)
        rows.append(Row(key, f"{label} ({described})", files, tools, tiny))

    generated = presentations(args.generated, PPTX_SUFFIXES)
    generated_ppt = presentations(args.generated_ppt, PPT_SUFFIXES) if args.generated_ppt else []
    add("generated", "generated decks, .pptx", generated, pptx_tools)
    add("generated-ppt", "generated decks, .ppt", generated_ppt, ppt_tools)
    real_ppt = []
    if Path(args.corpus).is_dir():
        real_ppt = presentations(args.corpus, PPT_SUFFIXES)
        add("real-pptx", "real .pptx", presentations(args.corpus, PPTX_SUFFIXES), pptx_tools)
        add("real-ppt", "real .ppt", real_ppt, ppt_tools)
    else:
        print(f"left out, no corpus at {args.corpus}: the real .pptx and .ppt rows", file=sys.stderr)
    add("tiny-pptx", "one small .pptx, whole process", generated[:1], pptx_tools, tiny=True)
    add("tiny-ppt", "one small .ppt, whole process", small_ppt(args, real_ppt or generated_ppt), ppt_tools,
        tiny=True)
    capped_poi = Tool(poi.name, poi.command, read_totals=tally_line, cap=args.poi_cap)
    for key, slides in VOCABULARY_DECKS.items():
        add(key, f"one deck of {slides:,} slides, a vocabulary of 20,000 words",
            presentations(Path(args.long_decks_of_vocabulary) / f"{slides}-slides", PPTX_SUFFIXES),
            [tallyquill, floor])
    add("long", "one deck of 90,000 slides of made-up words", presentations(args.long_deck, PPTX_SUFFIXES),
        [tallyquill, floor, capped_poi])
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tallyquill", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--poi-classpath", required=True)
    parser.add_argument("--node-modules", required=True)
    parser.add_argument("--generated", required=True)
    parser.add_argument("--generated-ppt")
    parser.add_argument("--long-deck", required=True)
    parser.add_argument("--long-decks-of-vocabulary", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--poi-cap", type=float, default=None,
                        help="seconds Apache POI may take over the 90,000-slide deck")
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    if args.poi_cap is None:
        args.poi_cap = 30.0 if args.quick else 60.0
    repetitions = Repetitions(1, 5, 15, 5.0) if args.quick else Repetitions(3, 11, 41, 15.0)

    started = time.monotonic()
    load_before = os.getloadavg()[0]
    rows = build_rows(args)
    with tempfile.TemporaryDirectory() as scratch:
        for row in rows:
            print(f"measuring: {row.label}", file=sys.stderr, flush=True)
            measure(row, repetitions, Path(scratch))
    load_after = os.getloadavg()[0]

    print("\n".join(machine_lines(args)))
    print(f"Load average (1 min) {load_before:.2f} before, {load_after:.2f} after; "
          f"{(time.monotonic() - started) / 60:.1f} min of measuring")
    print()
    print(table(rows))
    print()
    print("Goals:")
    print("\n".join(goal_lines(rows)))


if __name__ == "__main__":
    main()
