#!/usr/bin/env python3
"""Runs Ombrivo, the minimal engine program and surf in turn and prints the table.

Each round runs Ombrivo (A), the one-view program (B1), the five-view
program (B5) and, when it is installed, surf, each on its own Xvfb (numbered
by the server itself), with its own session bus and a fresh HOME, in an
order that is turned round from one round to the next. With --cpus, the X
server, the bus and the program all run on those cores only, as on a
machine that has no more. Load times come from
the beacons the local sites log with CLOCK_MONOTONIC, set against the moment
the program was started; the 1-minute load average is kept with each round.
Some rounds also run two cases of Ombrivo alone: fifty popups opened by
window.open from clicks in a page (idle CPU of the user-interface process)
and ten thousand Go commands (the user-interface process's memory per
command), both driven with xdotool.
Called by compare.sh, which builds the programs.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import beacon_server  # noqa: E402

LOAD_TIMEOUT = 60.0
BUSY_LOAD = 3.0
# Share of the pinned cores others may use while a round starts.
BUSY_CORES = 10.0
POPUPS = 50
GO_COMMANDS = 10000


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

def cpu_ns(root, whole_tree=True):
    """On-CPU nanoseconds per thread of the tree (or of the root process
    alone), from schedstat (exact, where utime/stime are sampled at the tick
    and over-count a process that wakes every 10 ms)."""
    threads = {}
    for pid, started in (tree(root) if whole_tree else [(root, start_time(root))]):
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


def thread_name(pid, tid):
    names = []
    for path in (f"/proc/{pid}/comm", f"/proc/{pid}/task/{tid}/comm"):
        try:
            with open(path) as f:
                names.append(f.read().strip())
        except OSError:
            names.append("?")
    return "/".join(names)


def idle_cpu_percent(root, seconds, whole_tree=True, threads=0):
    """Idle CPU over `seconds`; with `threads`, prints that many of the
    busiest threads, to tell what wakes up."""
    before = cpu_ns(root, whole_tree)
    time.sleep(seconds)
    after = cpu_ns(root, whole_tree)
    used = {t: ns - before[t] for t, ns in after.items() if t in before}
    for (pid, _, tid), ns in sorted(used.items(), key=lambda kv: -kv[1])[:threads]:
        print(f"    {thread_name(pid, tid):40} {ns / 1e6:8.2f} ms")
    return sum(used.values()) / 1e9 / seconds * 100


def cpu_list(cpus):
    """The cores of a taskset list such as 0,1 or 0-3."""
    found = set()
    for part in cpus.split(","):
        first, _, last = part.partition("-")
        found.update(range(int(first), int(last or first) + 1))
    return found


def cores_busy(cpus, seconds=0.5):
    """How busy the cores `cpus` are over `seconds`, in % of their time, from
    /proc/stat: the load average counts the whole machine, the pinned cases
    want to know about their own cores."""
    wanted = {f"cpu{c}" for c in cpu_list(cpus)}

    def sample():
        idle = total = 0
        with open("/proc/stat") as f:
            for line in f:
                name, *ticks = line.split()
                if name in wanted:
                    ticks = [int(t) for t in ticks]
                    idle += ticks[3] + ticks[4]  # idle and iowait
                    total += sum(ticks[:8])
        return idle, total

    idle0, total0 = sample()
    time.sleep(seconds)
    idle1, total1 = sample()
    return 100.0 * (1 - (idle1 - idle0) / max(1, total1 - total0))


def pss_kib(pids):
    pss = anon = 0
    for pid in pids:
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
    return pss, anon


def pss_mib(root):
    pss, anon = pss_kib([pid for pid, _ in tree(root)])
    return pss / 1024, anon / 1024


# ------------------------------------------------------------ one run

def read_line(stream, timeout):
    """First line a just-started server prints, or None if it says nothing."""
    import select
    ready, _, _ = select.select([stream], [], [], timeout)
    return stream.readline().decode().strip() if ready else None


def wait_beacons(site, mark, count, program, timeout=LOAD_TIMEOUT, name=None):
    """The beacons since `mark` once `count` have come (of page `name`, if
    given), or what came before the bound or the program's end."""
    t0 = time.monotonic()
    seen = []
    while time.monotonic() - t0 < timeout and program.alive():
        seen = site.since(mark)
        if len([b for b in seen if name is None or b[1] == name]) >= count:
            break
        time.sleep(0.01)
    return seen


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=600).stdout


def main_window(env):
    """Where the main window stands on the screen: (x, y), or None."""
    window = xdotool(env, "search", "--sync", "--onlyvisible", "--name", "/ Ombrivo$").split()
    if not window:
        return None
    geometry = xdotool(env, "getwindowgeometry", "--shell", window[0])
    where = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return int(where["X"]), int(where["Y"])


def open_popups(env, site, program, count):
    """Clicks `count` times into tab 1's page, each click opening a popup.
    True once every popup has loaded its page."""
    where = main_window(env)
    if not where:
        return False
    mark = site.mark()
    # Left of where the popups come up (centred, 937 px wide) and below the top panel.
    xdotool(env, "mousemove", str(where[0] + 20), str(where[1] + 300))
    for _ in range(count):
        xdotool(env, "click", "1")
    return len(wait_beacons(site, mark, count, program, timeout=120, name="popup")) >= count


def go_commands(env, site, program, count):
    """Clicks into the address box of the main window and presses Enter
    `count` times, then sends /done.htm; the history list holds one entry
    per command. True once the program has carried them all out."""
    where = main_window(env)
    if not where:
        return False
    # The address box: 137 to 769 px across the top panel, 1 to 33 px down.
    xdotool(env, "mousemove", str(where[0] + 400), str(where[1] + 16), "click", "1")
    xdotool(env, "key", "--delay", "0", "--repeat", str(count), "Return")
    mark = site.mark()
    xdotool(env, "key", "ctrl+a")
    xdotool(env, "type", "--delay", "0", f"{site.host}/done.htm")
    xdotool(env, "key", "Return")
    return bool(wait_beacons(site, mark, 1, program, timeout=600, name="done"))


def turn_to_tab2(env, site, program, when):
    """At `when` (monotonic) turns the main window to tab 2 as the user does,
    and gives how long after that its page was on the screen, or None."""
    where = main_window(env)
    if not where:
        return None
    # Over the status bar, where the pointer is in no one's way; without a
    # window manager the keys go to the window under it.
    xdotool(env, "mousemove", str(where[0] + 100), str(where[1] + 618))
    mark = site.mark()
    time.sleep(max(0.0, when - time.monotonic()))
    turned = time.monotonic()
    xdotool(env, "key", "ctrl+Next")
    seen = [b for b in wait_beacons(site, mark, 1, program, name="shown-welcome") if b[1] == "shown-welcome"]
    return seen[0][0] - turned if seen else None


def pinned(argv, cpus):
    """argv on the cores `cpus` only (taskset execs, so the PID stays the program's)."""
    return ["taskset", "-c", cpus, *argv] if cpus else list(argv)


def run_once(argv, expect, site, args, work, measure, go=0, popups=0):
    """Starts argv in a fresh session, waits for `expect` beacons and takes
    the measurements named in `measure` ("idle", "mem", "ui-idle"); with
    `popups`, opens that many popups first; with `go`, carries out that many
    Go commands and measures the user-interface process's memory per
    command. Returns a dict (None where it failed)."""
    scratch = tempfile.mkdtemp(prefix="run-", dir=work)
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    started = []
    result = {"a": None, "b": None, "cpu": None, "pss": None, "anon": None, "ui_cpu": None, "per_go": None,
              "tab2": None}
    try:
        read_fd, write_fd = os.pipe()
        xvfb = Started(pinned(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"], args.cpus),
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
                   # All programs alike without an assistive technology.
                   NO_AT_BRIDGE="1")
        bus = Started(pinned(["dbus-daemon", "--session", "--nofork", "--print-address=1"], args.cpus),
                      env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        started.append(bus)
        address = read_line(bus.proc.stdout, 10)
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address

        with open(os.path.join(scratch, "log"), "wb") as log:
            offset = site.mark()
            t0 = time.monotonic()
            program = Started(pinned(argv, args.cpus), env=env, stdout=log, stderr=subprocess.STDOUT, cwd=home)
        started.append(program)
        if "tab2" in measure:
            result["tab2"] = turn_to_tab2(env, site, program, t0 + args.turn_at)
            if result["tab2"] is None:
                sys.stderr.write("  tab 2 did not show its page\n")
            return result
        seen = wait_beacons(site, offset, expect, program)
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

        if popups:
            if not open_popups(env, site, program, popups):
                sys.stderr.write(f"  not all {popups} popups came up\n")
                return result
            seen = site.since(offset)
            program.remember()
        if measure or go:
            time.sleep(max(0.0, seen[-1][0] + args.settle - time.monotonic()))
        if "mem" in measure:
            result["pss"], result["anon"] = pss_mib(program.proc.pid)
        if "idle" in measure:
            result["cpu"] = idle_cpu_percent(program.proc.pid, args.idle_seconds, threads=args.threads)
        if "ui-idle" in measure:
            result["ui_cpu"] = idle_cpu_percent(program.proc.pid, args.idle_seconds, whole_tree=False,
                                                threads=args.threads)
        if go:
            _, before = pss_kib([program.proc.pid])
            if go_commands(env, site, program, go):
                time.sleep(args.settle)
                _, after = pss_kib([program.proc.pid])
                result["per_go"] = (after - before) / (go + 1)
            else:
                sys.stderr.write("  the Go commands did not all arrive\n")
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


def pairs_of(a, b, how):
    pairs = [how(x, y) for x, y in zip(a, b) if x is not None and y is not None]
    return [v for v in pairs if v is not None]


def paired(a, b, how):
    pairs = pairs_of(a, b, how)
    return statistics.median(pairs) if pairs else None


def quartiles(values):
    """First and third quartile, or None with fewer than two values."""
    if len(values) < 2:
        return None
    q1, _, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q3


def ratio(x, y):
    return x / y if y else None


def diff(x, y):
    return x - y


NAMES = {"one": "one-view", "five": "five-view", "surf": "surf", "one-cxx": "one-view in C++"}


def table(results, loads, args):
    rows = []
    verdicts = {}

    def col(name, key):
        return [r[key] for r in results.get(name, [])]

    def add(goal, label, key, peer, limit, additive=False, subject="ombrivo"):
        other = NAMES[peer]
        a, b = col(subject, key), col(peer, key)
        r = paired(a, b, ratio)
        d = paired(a, b, diff)
        # The spread of the paired figure the verdict is on: a verdict whose
        # limit lies inside it does not stand beyond the noise.
        q = quartiles(pairs_of(a, b, diff if additive else ratio))
        iqr = "—" if q is None else (f"{q[0]:+.3f}–{q[1]:+.3f}" if additive else f"{q[0]:.3f}–{q[1]:.3f}")
        if limit is None:
            verdict, target = None, "(for comparison)"
        elif additive:
            verdict = None if d is None else d <= limit
            target = f"≤ {other} + {limit:g}"
        else:
            verdict = None if r is None else r <= limit
            target = f"≤ {limit:g} × {other}"
        if goal:
            verdicts.setdefault(goal, []).append(verdict)
        rows.append([label, spread(a), other + " " + spread(b),
                     "—" if r is None else f"{r:.3f}", "—" if d is None else f"{d:+.3f}", iqr,
                     target, "" if limit is None else {None: "n/a", True: "PASS", False: "MISS"}[verdict]])

    def alone(goal, label, key, limit, unit_limit):
        a = col("ombrivo_case", key)
        values = [v for v in a if v is not None]
        verdict = None if not values or limit is None else statistics.median(values) <= limit
        if goal:
            verdicts.setdefault(goal, []).append(verdict)
        rows.append([label, spread(a), "", "", "", "", unit_limit,
                     "" if limit is None else {None: "n/a", True: "PASS", False: "MISS"}[verdict]])

    # surf is the peer the goal is set against; without it, the one-view program.
    add(None if "surf" in results else "a", "(a) start → tab 1 onload, s", "a", "one",
        None if "surf" in results else args.tab1_limit)
    if "surf" in results:
        add("a", "(a) start → tab 1 onload, s", "a", "surf", args.tab1_limit)
    if "one-cxx" in results:
        add(None, "    start → tab 1 onload, s", "a", "one-cxx", None)
        # The floor of a program in C++ with these bindings, against the same program in C.
        add(None, "    one-view in C++ (not Ombrivo), s", "a", "one", None, subject="one-cxx")
    add("b", "(b) start → 5th tab onload, s", "b", "five", args.fifth_limit)
    add("c", "(c) idle CPU, % of one core", "cpu", "one", 0.05, additive=True)
    alone("c", f"(c) idle CPU of the UI process, {POPUPS} popups, %", "ui_cpu", 0.3, "≤ 0.3")
    add("d", "(d) anonymous PSS, MiB", "anon", "five", 1.05)
    add(None, "    PSS, MiB", "pss", "five", None)
    add(None, "    idle CPU, % of one core", "cpu", "five", None)
    if "surf" in results:
        add(None, "    idle CPU, % of one core", "cpu", "surf", None)
        add(None, "    anonymous PSS, MiB", "anon", "surf", None)
    add(None, "    anonymous PSS, MiB", "anon", "one", None)
    alone(None, f"    UI memory per Go command ({GO_COMMANDS}), KiB", "per_go", None, "(for comparison)")
    alone(None, f"    tab 2 shown after the user turns to it at {args.turn_at:g} s, s", "tab2", None,
          "(for comparison)")

    head = ["metric", "Ombrivo median [min–max]", "other median [min–max]",
            "ratio", "diff", "paired IQR", "target", ""]
    widths = [max(len(str(row[i])) for row in rows + [head]) for i in range(len(head))]
    line = lambda row: "  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip()
    print(line(head))
    print(line(["-" * w for w in widths]))
    for row in rows:
        print(line(row))
    print("ratio and diff: median over the rounds of Ombrivo / other and Ombrivo − other, "
          "each pair from the same round; paired IQR: first to third quartile of those pairs "
          "(of the diff where the target is one)")
    busy = [l for l in loads if l > BUSY_LOAD]
    print(f"1-minute load average over the rounds: median {statistics.median(loads):.2f}, "
          f"range {min(loads):.2f}–{max(loads):.2f}; {len(busy)} of {len(loads)} rounds above {BUSY_LOAD:g}")
    for goal in "abcd":
        v = verdicts.get(goal, [])
        met = "met" if v and all(x is True for x in v) else ("not measured" if all(x is None for x in v) else "NOT met")
        print(f"goal ({goal}): {met}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ombrivo", required=True)
    p.add_argument("--minimal", required=True)
    p.add_argument("--surf", default=shutil.which("surf"), help="the peer browser (surf URL); none to leave it out")
    p.add_argument("--minimal-cxx", help="bench/minimal.c with the C++ bindings (bench/minimal_gtkmm.cpp): "
                   "the floor's share of the bindings, start to onload only")
    p.add_argument("--rounds", type=int, default=15)
    p.add_argument("--case-rounds", type=int, default=3,
                   help="rounds that also run the popup and the Go command cases")
    p.add_argument("--settle", type=float, default=5.0,
                   help="seconds after the last beacon before measuring")
    p.add_argument("--idle-seconds", type=float, default=10.0)
    p.add_argument("--hold", type=float, default=0.0,
                   help="keep each program running this long after measuring (for perf)")
    p.add_argument("--threads", type=int, default=0, help="print the busiest threads of each idle measurement")
    p.add_argument("--only", choices=["ombrivo", "one", "five", "surf", "one-cxx", "popups", "history", "tab2"],
                   help="run one program or case only")
    p.add_argument("--programs", help="the programs of every round, comma-separated (all of them); "
                   "the table is printed for what ran")
    p.add_argument("--cpus", help="run the X server, the bus and every program on these cores only "
                   "(a taskset list, e.g. 0,1)")
    p.add_argument("--tab1-limit", type=float, default=1.05, help="goal (a): tab 1's onload against surf's")
    p.add_argument("--fifth-limit", type=float, default=1.5, help="goal (b): the fifth tab against five-view's")
    p.add_argument("--title", default="", help="printed over the table")
    p.add_argument("--turn-at", type=float, default=1.0,
                   help="seconds after the start at which the tab 2 case turns to tab 2")
    args = p.parse_args()

    # A signal ends the runs through the same clean-up as an error.
    def stop(signum, _):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    site = beacon_server.Site()
    popup_site = beacon_server.Site(popups=True)
    shown_site = beacon_server.Site(shown=True)
    home, welcome = site.url + "/", site.url + "/ombrivo.htm"
    ombrivo = [os.path.abspath(args.ombrivo)]
    minimal = os.path.abspath(args.minimal)
    # name: argv, beacons to wait for, site, what to measure, Go commands, popups
    programs = {
        "ombrivo": (ombrivo + [f"--home={site.host}"], 5, site, {"idle", "mem"}, 0, 0),
        "one": ([minimal, home], 1, site, {"idle", "mem"}, 0, 0),
        "five": ([minimal, home] + [welcome] * 4, 5, site, {"idle", "mem"}, 0, 0),
    }
    if args.surf and args.surf != "none":
        programs["surf"] = ([args.surf, home], 1, site, {"idle", "mem"}, 0, 0)
    if args.minimal_cxx:
        programs["one-cxx"] = ([os.path.abspath(args.minimal_cxx), home], 1, site, set(), 0, 0)
    cases = {
        "popups": (ombrivo + [f"--home={popup_site.host}"], 5, popup_site, {"ui-idle"}, 0, POPUPS),
        "history": (ombrivo + [f"--home={site.host}"], 5, site, set(), GO_COMMANDS, 0),
        "tab2": (ombrivo + [f"--home={shown_site.host}"], 0, shown_site, {"tab2"}, 0, 0),
    }
    if args.only:
        order = [args.only]
    elif args.programs:
        order = args.programs.split(",")
        unknown = set(order) - set(programs)
        if unknown:
            sys.exit(f"unknown programs: {', '.join(sorted(unknown))} (known: {', '.join(programs)})")
    else:
        order = list(programs)
    if {"history", "popups", "tab2"} & set(order) and not shutil.which("xdotool"):
        sys.exit("the popup, the Go command and the tab 2 cases need xdotool")
    work = tempfile.mkdtemp(prefix="ombrivo-compare-")
    results = {}
    loads = []
    fmt = lambda v, f=".3f": "—" if v is None else format(v, f)
    try:
        # Unmeasured: the first start of the engine reads its libraries from disk.
        print("warm-up run of each program", flush=True)
        for name in order:
            argv, expect, where, _, _, _ = {**programs, **cases}[name]
            run_once(argv, expect, where, argparse.Namespace(settle=0, idle_seconds=0, hold=0, threads=0,
                                                             cpus=args.cpus), work, set())
        for n in range(1, args.rounds + 1):
            load = os.getloadavg()[0]
            loads.append(load)
            warning = f"  WARNING: load average above {BUSY_LOAD:g}, the figures of this round are noisy" \
                if load > BUSY_LOAD else ""
            quiet = ""
            if args.cpus:
                busy_cores = cores_busy(args.cpus)
                quiet = f", cores {args.cpus} {busy_cores:.0f} % busy"
                if busy_cores > BUSY_CORES:
                    quiet += f"  WARNING: other work runs on cores {args.cpus}"
            print(f"round {n}/{args.rounds}, load average {load:.2f}{warning}{quiet}", flush=True)
            # Turned round every round, so that no program always follows the same one.
            this_round = order if n % 2 else order[::-1]
            if not args.only and shutil.which("xdotool"):
                # Quick, and its spread matters: every round.
                this_round = this_round + ["tab2"]
                if n <= args.case_rounds:
                    this_round = this_round + ["popups", "history"]
            for name in this_round:
                argv, expect, where, measure, go, popups = {**programs, **cases}[name]
                r = run_once(argv, expect, where, args, work, measure, go, popups)
                results.setdefault("ombrivo_case" if name in cases else name, []).append(r)
                print(f"  {name:8} a={fmt(r['a'])} s  b={fmt(r['b'])} s  cpu={fmt(r['cpu'])} %  "
                      f"pss={fmt(r['pss'])} MiB  anon={fmt(r['anon'])} MiB"
                      + (f"  ui-cpu={fmt(r['ui_cpu'])} %" if "ui-idle" in measure else "")
                      + (f"  per-go={fmt(r['per_go'], '.2f')} KiB" if go else "")
                      + (f"  tab2={fmt(r['tab2'])} s" if "tab2" in measure else ""), flush=True)
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
        return 130
    finally:
        shutil.rmtree(work, ignore_errors=True)
        site.close()
        popup_site.close()
        shown_site.close()
    if args.only:
        return 0
    print()
    if args.title:
        print(args.title)
    table(results, loads, args)
    failed = sum(all(v is None for v in r.values()) for rs in results.values() for r in rs)
    if failed:
        print(f"{failed} run(s) failed to load and were left out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
