#!/usr/bin/env python3
"""compare-poses.py REFERENCE.json OURS.json [--limit N] [--color-tolerance X]

Compares two pose files in the layout skeleton-pose writes (the reference
poses of tests/data/skeletons use it too): every bone's local and world
transform, every slot's attachment, colours, world vertices and UVs, and the
order of the animation-state listener calls. Prints each difference beyond
the tolerances, then a summary. Exit code 0 when everything matches, 1 when
something does not, 2 when a file cannot be read.
"""

import argparse
import difflib
import json
import math
import sys

# Absolute tolerances. Both files round to 6 decimals, which costs at most
# 5e-7 per value; the rest is room for a float32 runtime.
TOLERANCES = {
    "position": 1e-3,  # worldX/Y, local x/y, world vertices
    "matrix": 1e-4,  # a, b, c, d, local scale and shear
    "rotation": 1e-3,  # degrees, modulo 360
    "color": 1e-3,
    "uv": 1e-5,
    "time": 1e-6,  # durations, sample times, event times, B's delay
    "trackTime": 1e-4,  # an entry's track time when the listener is called
    "eventValue": 1e-6,  # an event's float, volume and balance
}

LOCAL_KINDS = {
    "x": "position",
    "y": "position",
    "rotation": "rotation",
    "scaleX": "matrix",
    "scaleY": "matrix",
    "shearX": "matrix",
    "shearY": "matrix",
}
WORLD_KINDS = {
    "worldX": "position",
    "worldY": "position",
    "a": "matrix",
    "b": "matrix",
    "c": "matrix",
    "d": "matrix",
}


class Stat:
    def __init__(self):
        self.compared = 0
        self.beyond = 0
        self.worst = 0.0
        self.where = ""


class Comparison:
    def __init__(self, tolerances, limit):
        self.tolerances = tolerances
        self.limit = limit
        self.mismatches = 0
        self.stats = {kind: Stat() for kind in tolerances}
        self.structure = Stat()
        self.events = Stat()

    def report(self, path, text):
        self.mismatches += 1
        if self.limit is None or self.mismatches <= self.limit:
            print(f"{path}: {text}")

    # -- scalars -----------------------------------------------------------

    def difference(self, kind, expected, ours):
        if kind == "rotation":
            return abs((ours - expected + 180.0) % 360.0 - 180.0)
        return abs(ours - expected)

    def number(self, path, kind, expected, ours):
        """One value within the tolerance of its kind; True when it is."""
        stat = self.stats[kind]
        stat.compared += 1
        if not is_number(expected) or not is_number(ours):
            if expected == ours:
                return True
            stat.beyond += 1
            self.report(path, f"expected {fmt(expected)}, ours {fmt(ours)}")
            return False
        delta = self.difference(kind, expected, ours)
        if math.isnan(delta):
            delta = math.inf
        if delta > stat.worst or not stat.where:
            stat.worst = max(stat.worst, delta)
            stat.where = path
        if delta <= self.tolerances[kind]:
            return True
        stat.beyond += 1
        self.report(
            path,
            f"expected {fmt(expected)}, ours {fmt(ours)} "
            f"(|Δ| {delta:.3g} > {self.tolerances[kind]:g}"
            f"{' mod 360' if kind == 'rotation' else ''})",
        )
        return False

    def numbers(self, path, kind, expected, ours):
        """Two flat lists; one line for all values of the list that differ."""
        if not isinstance(expected, list) or not isinstance(ours, list):
            return self.same(path, expected, ours)
        if len(expected) != len(ours):
            return self.same(f"{path} length", len(expected), len(ours))
        stat = self.stats[kind]
        bad = []
        for i, (e, o) in enumerate(zip(expected, ours)):
            stat.compared += 1
            if not is_number(e) or not is_number(o):
                delta = 0.0 if e == o else math.inf
            else:
                delta = self.difference(kind, e, o)
            if delta > stat.worst or not stat.where:
                stat.worst = max(stat.worst, delta)
                stat.where = f"{path}[{i}]"
            if not delta <= self.tolerances[kind]:
                bad.append((delta, i, e, o))
        if not bad:
            return True
        stat.beyond += len(bad)
        delta, i, e, o = max(bad, key=lambda item: item[0])
        self.report(
            path,
            f"{len(bad)} of {len(expected)} values beyond {self.tolerances[kind]:g}; "
            f"worst [{i}]: expected {fmt(e)}, ours {fmt(o)} (|Δ| {delta:.3g}); "
            f"indices {compact_indices([item[1] for item in bad])}",
        )
        return False

    def same(self, path, expected, ours):
        """Names, types, flags: equal or a mismatch."""
        self.structure.compared += 1
        if expected == ours:
            return True
        self.structure.beyond += 1
        self.report(path, f"expected {fmt(expected)}, ours {fmt(ours)}")
        return False

    # -- poses -------------------------------------------------------------

    def bone(self, path, expected, ours):
        path = f"{path} bone {expected.get('name')}"
        self.same(f"{path} name", expected.get("name"), ours.get("name"))
        self.same(f"{path} parent", expected.get("parent"), ours.get("parent"))
        expected_local = expected.get("local") or {}
        ours_local = ours.get("local") or {}
        for key, kind in LOCAL_KINDS.items():
            self.number(f"{path} local.{key}", kind, expected_local.get(key), ours_local.get(key))
        for key, kind in WORLD_KINDS.items():
            self.number(f"{path} {key}", kind, expected.get(key), ours.get(key))

    def slot(self, path, expected, ours):
        path = f"{path} slot {expected.get('slot')}"
        for key in ("slot", "bone", "attachment", "attachmentName", "type", "weighted", "deformed"):
            if key in expected or key in ours:
                self.same(f"{path} {key}", expected.get(key), ours.get(key))
        self.numbers(f"{path} color", "color", expected.get("color"), ours.get("color"))
        if "attachmentColor" in expected or "attachmentColor" in ours:
            self.numbers(
                f"{path} attachmentColor",
                "color",
                expected.get("attachmentColor"),
                ours.get("attachmentColor"),
            )
        if "vertices" in expected or "vertices" in ours:
            self.numbers(
                f"{path} vertices", "position", expected.get("vertices"), ours.get("vertices")
            )
        if "uvs" in expected or "uvs" in ours:
            self.numbers(f"{path} uvs", "uv", expected.get("uvs"), ours.get("uvs"))

    def pose(self, path, expected, ours):
        if not isinstance(ours, dict):
            self.same(path, "a pose", ours)
            return
        parts = (("bones", self.bone, "name"), ("drawOrder", self.slot, "slot"))
        for part, compare, name_key in parts:
            expected_items = expected.get(part) or []
            ours_items = ours.get(part) or []
            if len(expected_items) != len(ours_items):
                self.same(
                    f"{path} {part}",
                    [item.get(name_key) for item in expected_items],
                    [item.get(name_key) for item in ours_items],
                )
            for e, o in zip(expected_items, ours_items):
                compare(path, e, o)

    def run(self, path, expected, ours):
        self.pose(f"{path} setup", expected.get("setup") or {}, ours.get("setup"))
        expected_animations = expected.get("animations") or {}
        ours_animations = ours.get("animations") or {}
        self.same(f"{path} animations", list(expected_animations), list(ours_animations))
        for name, animation in expected_animations.items():
            if name not in ours_animations:
                continue
            mine = ours_animations[name]
            self.number(
                f"{path} {name} duration", "time", animation.get("duration"), mine.get("duration")
            )
            expected_samples = animation.get("samples") or []
            ours_samples = mine.get("samples") or []
            self.same(
                f"{path} {name} sample times",
                [s.get("requested") for s in expected_samples],
                [s.get("requested") for s in ours_samples],
            )
            for e, o in zip(expected_samples, ours_samples):
                where = f"{path} {name} t={fmt(e.get('time'))}"
                self.number(f"{where} time", "time", e.get("time"), o.get("time"))
                self.pose(where, e.get("pose") or {}, o.get("pose"))

    # -- animation state ---------------------------------------------------

    def state_run(self, path, expected, ours):
        for key in ("A", "B", "steps"):
            self.same(f"{path} {key}", expected.get(key), ours.get(key))
        for key in ("durationA", "durationB", "entryB_delay"):
            self.number(f"{path} {key}", "time", expected.get(key), ours.get(key))
        expected_log = expected.get("log") or []
        ours_log = ours.get("log") or []
        matcher = difflib.SequenceMatcher(
            a=[order_key(e) for e in expected_log],
            b=[order_key(e) for e in ours_log],
            autojunk=False,
        )
        for tag, e0, e1, o0, o1 in matcher.get_opcodes():
            if tag == "equal":
                for e, o in zip(expected_log[e0:e1], ours_log[o0:o1]):
                    self.log_entry(path, e, o)
                continue
            self.events.compared += max(e1 - e0, o1 - o0)
            self.events.beyond += max(e1 - e0, o1 - o0)
            for e in expected_log[e0:e1]:
                self.report(f"{path} log", f"missing in ours: {describe(e)}")
            for o in ours_log[o0:o1]:
                self.report(f"{path} log", f"not in the reference: {describe(o)}")

    def log_entry(self, path, expected, ours):
        self.events.compared += 1
        where = f"{path} log step {expected.get('step')} {describe_short(expected)}"
        problems = []

        def differs(label, e, o, tolerance=None):
            equal = e == o if tolerance is None else within(e, o, tolerance)
            if not equal:
                problems.append(f"{label} expected {fmt(e)}, ours {fmt(o)}")

        step_e, step_o = expected.get("step"), ours.get("step")
        allowed = 1 if expected.get("stepSensitive") else 0
        if not (is_number(step_e) and is_number(step_o) and abs(step_o - step_e) <= allowed):
            differs("step" + (" (±1, stepSensitive)" if allowed else ""), step_e, step_o)
        differs("phase", expected.get("phase"), ours.get("phase"))
        # On a shifted step the track time is a frame off too.
        if step_e == step_o:
            differs(
                "trackTime",
                expected.get("trackTime"),
                ours.get("trackTime"),
                self.tolerances["trackTime"],
            )
        expected_event = expected.get("event")
        ours_event = ours.get("event") or {}
        if expected_event is not None:
            get_e, get_o = expected_event.get, ours_event.get
            differs("event time", get_e("time"), get_o("time"), self.tolerances["time"])
            for key in ("int", "string"):
                differs(f"event {key}", get_e(key), get_o(key))
            for key in ("float", "volume", "balance"):
                differs(f"event {key}", get_e(key), get_o(key), self.tolerances["eventValue"])
        if problems:
            self.events.beyond += 1
            self.report(where, "; ".join(problems))

    # -- whole files -------------------------------------------------------

    def documents(self, expected, ours):
        self.same("atlasPages", expected.get("atlasPages"), ours.get("atlasPages"))
        self.same("skins", expected.get("skins"), ours.get("skins"))
        expected_animations = expected.get("animations") or []
        ours_animations = ours.get("animations") or []
        self.same(
            "animations",
            [a.get("name") for a in expected_animations],
            [a.get("name") for a in ours_animations],
        )
        for e, o in zip(expected_animations, ours_animations):
            self.number(
                f"animations {e.get('name')} duration", "time", e.get("duration"), o.get("duration")
            )

        expected_runs = expected.get("runs") or []
        ours_runs = ours.get("runs") or []
        self.same(
            "runs", [r.get("skin") for r in expected_runs], [r.get("skin") for r in ours_runs]
        )
        ours_by_skin = {r.get("skin"): r for r in ours_runs}
        for run in expected_runs:
            skin = run.get("skin")
            if skin in ours_by_skin:
                self.run(f"run skin={skin}", run, ours_by_skin[skin])

        expected_state = expected.get("stateRuns") or []
        ours_state = ours.get("stateRuns") or []
        self.same(
            "stateRuns",
            [(r.get("A"), r.get("B")) for r in expected_state],
            [(r.get("A"), r.get("B")) for r in ours_state],
        )
        for i, (e, o) in enumerate(zip(expected_state, ours_state)):
            self.state_run(f"stateRun {i} {e.get('A')}->{e.get('B')}", e, o)

    def summary(self, name):
        print(f"summary ({name}):")
        for kind, stat in self.stats.items():
            if stat.compared == 0:
                continue
            worst = f"max |Δ| {stat.worst:.3g}" + (f" at {stat.where}" if stat.worst > 0 else "")
            print(
                f"  {kind:<10} {stat.compared:>7} compared, {stat.beyond:>5} beyond "
                f"{self.tolerances[kind]:g}; {worst}"
            )
        structure, events = self.structure, self.events
        print(
            f"  {'structure':<10} {structure.compared:>7} compared, {structure.beyond:>5} different"
        )
        print(f"  {'event log':<10} {events.compared:>7} entries,  {events.beyond:>5} different")
        if self.mismatches == 0:
            print("  PASS: everything within tolerance")
        else:
            all_shown = self.limit is None or self.mismatches <= self.limit
            shown = "" if all_shown else f" ({self.limit} shown)"
            print(f"  FAIL: {self.mismatches} mismatches{shown}")


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def within(expected, ours, tolerance):
    if is_number(expected) and is_number(ours):
        return abs(expected - ours) <= tolerance
    return expected == ours


def fmt(value):
    if isinstance(value, float):
        if value != 0 and abs(value) < 1e-3:
            return f"{value:.6g}"
        return f"{value:.6f}".rstrip("0").rstrip(".")
    return json.dumps(value)


def compact_indices(indices):
    text = ",".join(str(i) for i in indices[:12])
    return text + (",…" if len(indices) > 12 else "")


def order_key(entry):
    """What must come in the same order: type, entry, animation, event name and time.

    Times are written to 6 decimals; 5 absorb the rounding."""
    event = entry.get("event") or {}
    time = event.get("time")
    return (
        entry.get("type"),
        entry.get("entry"),
        entry.get("animation"),
        event.get("name"),
        round(time, 5) if is_number(time) else time,
    )


def describe_short(entry):
    event = entry.get("event")
    text = f"{entry.get('type')} {entry.get('entry')}({entry.get('animation')})"
    return text + (f" '{event.get('name')}'@{fmt(event.get('time'))}" if event else "")


def describe(entry):
    return f"step {entry.get('step')} {entry.get('phase')} {describe_short(entry)}"


def load(path):
    try:
        with open(path, encoding="utf-8") as file:
            document = json.load(file)
    except (OSError, ValueError) as error:
        print(f"compare-poses: {path}: {error}", file=sys.stderr)
        return None
    if not isinstance(document, dict):
        print(f"compare-poses: {path}: not a pose file (no top-level object)", file=sys.stderr)
        return None
    return document


def main():
    parser = argparse.ArgumentParser(description="Compare two skeleton pose files.")
    parser.add_argument("reference")
    parser.add_argument("ours")
    parser.add_argument("--limit", type=int, default=None, help="print at most N mismatches")
    parser.add_argument(
        "--color-tolerance",
        type=float,
        default=TOLERANCES["color"],
        help="for a runtime keeping 8-bit colours use 1/255 + 1e-4",
    )
    args = parser.parse_args()
    expected = load(args.reference)
    ours = load(args.ours)
    if expected is None or ours is None:
        return 2
    tolerances = dict(TOLERANCES, color=args.color_tolerance)
    comparison = Comparison(tolerances, args.limit)
    try:
        comparison.documents(expected, ours)
    except (AttributeError, TypeError) as error:
        # A file of another layout: say so rather than print a traceback.
        comparison.report("layout", f"unexpected structure ({error})")
    comparison.summary(expected.get("example") or args.reference)
    return 0 if comparison.mismatches == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
