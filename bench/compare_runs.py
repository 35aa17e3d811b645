#!/usr/bin/env python3
"""Runs Ombrivo and the minimal engine program in turn and prints the table.

Each round runs Ombrivo (A), the one-view program (B1) and the five-view
program (B5), each on its own Xvfb, with its own session bus and a fresh
HOME. Load times come from the beacons the local site logs with
CLOCK_MONOTONIC, set against the moment the program was started.
Called by compare.sh, which builds the programs and starts the site.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LOAD_TIMEOUT = 60.0


# ------------------------------------------------------------ process trees

def start_time(pid):
    """Start time in ticks, so a reused PID is never taken for ours."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[19])
    except (OSError, IndexError, ValueError):
        return None


def tree(root):
    """PIDs of root and all its descendants, with their start times."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(ppid, []).append(int(name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        started = start_time(pid)
        if started is None:
            continue
        found.append((pid, started))
        todo.extend(children.get(pid, []))
    return found


class Started:
    """A process this script started, and everything below it, ended by PID."""

    def __init__(self, argv, **kw):
        self.proc = subprocess.Popen(argv, start_new_session=True, **kw)
        self.known = {}

    def remember(self):
        # Once the root is gone its children are re-parented and can no
        # longer be found from it, so the tree is noted while it is whole.
        for pid, started in tree(self.proc.pid):
            self.known[pid] = started

    def alive(self):
        return self.proc.poll() is None

    def end(self):
        if self.alive():
            self.remember()
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        for pid, started in self.known.items():
            if start_time(pid) == started:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


# ------------------------------------------------------------ measurements

def cpu_ns(root):
    """On-CPU nanoseconds per thread of the tree, from schedstat (exact,
    where utime/stime are sampled at the tick and over-count a process that
    wakes every 10 ms)."""
    threads = {}
    for pid, started in tree(root):
        try:
            tids = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    threads[(pid, started, tid)] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return threads


def idle_cpu_percent(root, seconds):
    before = cpu_ns(root)
    time.sleep(seconds)
    after = cpu_ns(root)
    used = sum(ns - before[t] for t, ns in after.items() if t in before)
    return used / 1e9 / seconds * 100


def pss_mib(root):
    pss = anon = 0
    for pid, _ in tree(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    key, _, rest = line.partition(":")
                    if key == "Pss":
                        pss += int(rest.split()[0])
                    elif key == "Pss_Anon":
                        anon += int(rest.split()[0])
        except (OSError, ValueError):
            pass
    return pss / 1024, anon / 1024


# ------------------------------------------------------------ one run

class Beacons:
    def __init__(self, path):
        self.path = path

    def mark(self):
        return os.path.getsize(self.path)

    def since(self, offset):
        with open(self.path) as f:
            f.seek(offset)
            lines = f.read().splitlines()
        out = []
        for line in lines:
            stamp, _, page = line.partition(" ")
            out.append((float(stamp), page))
        return out


def read_line(stream, timeout):
    """First line a just-started server prints, or None if it says nothing."""
    import select
    ready, _, _ = select.select([stream], [], [], timeout)
    return stream.readline().decode().strip() if ready else None


def run_once(argv, expect, beacons, args, work, measure_idle, measure_mem):
    """Starts argv in a fresh session, waits for `expect` beacons and takes
    the measurements; returns a dict (None values where it failed)."""
    scratch = tempfile.mkdtemp(prefix="run-", dir=work)
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    started = []
    result = {"a": None, "b": None, "cpu": None, "pss": None, "anon": None}
    try:
        read_fd, write_fd = os.pipe()
        xvfb = Started(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                        "-nolisten", "tcp", "-noreset"],
                       pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(xvfb)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            display = read_line(pipe, 10)
        if not display:
            raise RuntimeError("Xvfb did not start")

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "WAYLAND_", "WEBKIT_", "GDK_", "GTK_"))}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, DISPLAY=":" + display, GDK_BACKEND="x11",
                   # Both programs alike without an assistive technology.
                   NO_AT_BRIDGE="1")
        bus = Started(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                      env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        started.append(bus)
        address = read_line(bus.proc.stdout, 10)
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address

        with open(os.path.join(scratch, "log"), "wb") as log:
            offset = beacons.mark()
            t0 = time.monotonic()
            program = Started(argv, env=env, stdout=log, stderr=subprocess.STDOUT, cwd=home)
        started.append(program)
        seen = []
        while time.monotonic() - t0 < LOAD_TIMEOUT and program.alive():
            seen = beacons.since(offset)
            if len(seen) >= expect:
                break
            time.sleep(0.01)
        if len(seen) < expect:
            sys.stderr.write(f"  {os.path.basename(argv[0])}: {len(seen)} of {expect} pages loaded"
                             f"{'' if program.alive() else ' (it ended)'}; its output:\n")
            with open(os.path.join(scratch, "log"), errors="replace") as f:
                sys.stderr.write("".join(f.readlines()[-15:]))
            return result
        homes = [stamp for stamp, page in seen if page == "home"]
        if homes:
            result["a"] = homes[0] - t0
        if expect >= 5:
            result["b"] = seen[4][0] - t0
        program.remember()

        time.sleep(max(0.0, seen[-1][0] + args.settle - time.monotonic()))
        if measure_mem:
            result["pss"], result["anon"] = pss_mib(program.proc.pid)
        if measure_idle:
            result["cpu"] = idle_cpu_percent(program.proc.pid, args.idle_seconds)
        if args.hold:
            print(f"  holding {argv[0]} (pid {program.proc.pid}, display :{display}) "
                  f"for {args.hold:g} s", flush=True)
            time.sleep(args.hold)
        if not program.alive():
            sys.stderr.write(f"  {os.path.basename(argv[0])} ended during the measurement\n")
            return {k: None for k in result}
        return result
    finally:
        # A second signal must not cut the clean-up short.
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM, signal.SIGHUP})
        try:
            for proc in reversed(started):
                proc.end()
            shutil.rmtree(scratch, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGINT, signal.SIGTERM, signal.SIGHUP})


# ------------------------------------------------------------ the table

def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return "—"
    return f"{statistics.median(values):.3f} [{min(values):.3f}–{max(values):.3f}]"


def paired(a, b, how):
    pairs = [how(x, y) for x, y in zip(a, b) if x is not None and y is not None]
    pairs = [v for v in pairs if v is not None]
    return statistics.median(pairs) if pairs else None


def ratio(x, y):
    return x / y if y else None


def diff(x, y):
    return x - y


def table(rounds, one, five):
    rows = []

    def col(runs, key):
        return [r[key] for r in runs]

    def add(label, key, other, other_name, limit, additive=False):
        a, b = col(rounds, key), col(other, key)
        r = paired(a, b, ratio)
        d = paired(a, b, diff)
        if limit is None:
            verdict, target = None, "(for comparison)"
        elif additive:
            verdict = None if d is None else d <= limit
            target = f"≤ {other_name} + {limit:g}"
        else:
            verdict = None if r is None else r <= limit
            target = f"≤ {limit:g} × {other_name}"
        rows.append([label, spread(a), other_name + " " + spread(b),
                     "—" if r is None else f"{r:.3f}", "—" if d is None else f"{d:+.3f}",
                     target, "" if limit is None else {None: "n/a", True: "PASS", False: "MISS"}[verdict]])

    add("(a) start → tab 1 onload, s", "a", one, "one-view", 1.1)
    add("(b) start → 5th tab onload, s", "b", five, "five-view", 1.1)
    add("(c) idle CPU, % of one core", "cpu", one, "one-view", 0.2, additive=True)
    add("(d) PSS, MiB", "pss", five, "five-view", 1.15)
    add("(d) anonymous PSS, MiB", "anon", five, "five-view", 1.15)
    add("    idle CPU, % of one core", "cpu", five, "five-view", None)
    add("    PSS, MiB", "pss", one, "one-view", None)
    add("    anonymous PSS, MiB", "anon", one, "one-view", None)

    head = ["metric", "Ombrivo median [min–max]", "minimal median [min–max]",
            "ratio", "diff", "target", ""]
    widths = [max(len(str(row[i])) for row in rows + [head]) for i in range(len(head))]
    line = lambda row: "  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip()
    print(line(head))
    print(line(["-" * w for w in widths]))
    for row in rows:
        print(line(row))
    print("ratio and diff: median over the rounds of Ombrivo / minimal and Ombrivo − minimal, "
          "each pair from the same round")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ombrivo", required=True)
    p.add_argument("--minimal", required=True)
    p.add_argument("--beacons", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--rounds", type=int, default=7)
    p.add_argument("--settle", type=float, default=5.0,
                   help="seconds after the last beacon before measuring")
    p.add_argument("--idle-seconds", type=float, default=10.0)
    p.add_argument("--hold", type=float, default=0.0,
                   help="keep each program running this long after measuring (for perf)")
    p.add_argument("--only", choices=["ombrivo", "one", "five"], help="run one program only")
    args = p.parse_args()

    # A signal ends the runs through the same clean-up as an error.
    def stop(signum, _):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    args.ombrivo, args.minimal = os.path.abspath(args.ombrivo), os.path.abspath(args.minimal)
    site = f"http://127.0.0.1:{args.port}"
    home, welcome = site + "/", site + "/ombrivo.htm"
    programs = {
        "ombrivo": ([args.ombrivo, f"--home=127.0.0.1:{args.port}"], 5, True, True),
        "one": ([args.minimal, home], 1, True, True),
        "five": ([args.minimal, home] + [welcome] * 4, 5, True, True),
    }
    order = [args.only] if args.only else ["ombrivo", "one", "five"]
    beacons = Beacons(args.beacons)
    work = tempfile.mkdtemp(prefix="ombrivo-compare-")
    results = {name: [] for name in programs}
    try:
        # Unmeasured: the first start of the engine reads its libraries from disk.
        print("warm-up run of each program", flush=True)
        for name in order:
            argv, expect, _, _ = programs[name]
            run_once(argv, expect, beacons, argparse.Namespace(settle=0, idle_seconds=0, hold=0),
                     work, False, False)
        for n in range(1, args.rounds + 1):
            for name in order:
                argv, expect, idle, mem = programs[name]
                r = run_once(argv, expect, beacons, args, work, idle, mem)
                results[name].append(r)
                fmt = lambda v: "—" if v is None else f"{v:.3f}"
                print(f"round {n}/{args.rounds} {name:8} a={fmt(r['a'])} s  b={fmt(r['b'])} s  "
                      f"cpu={fmt(r['cpu'])} %  pss={fmt(r['pss'])} MiB  anon={fmt(r['anon'])} MiB",
                      flush=True)
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
        return 130
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if args.only:
        return 0
    print()
    table(results["ombrivo"], results["one"], results["five"])
    failed = sum(r["a"] is None for rs in results.values() for r in rs)
    if failed:
        print(f"{failed} run(s) failed to load and were left out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
