#!/usr/bin/env python3
"""Times dirsyn42 /A against rsync (one way and both ways), unison and cp on the same trees,
and prints a table with the ratios.

Run by hand, never in CI (see bench/README.md). It builds a release binary, makes two mapped
drives in a scratch folder (a temporary DIRSYNQR_WINDIR whose WIN.INI maps c: and d:), and
times every tool on the same starting state, the tools taking turns, round after round.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

FOLDERS = 20          # Dir1 and 19 subfolders: the longest walk the program takes
FILES_PER_FOLDER = 300  # the most files a folder may hold
BIG_FILE = 2 << 30    # scenario (d)
CHANGED_SHARE = 0.10  # scenario (c): on each side

# Every option key the program reads; a complete file means no repair and no message.
BASE_SETTINGS = {
    "SynqOnly": "0", "Add1To2": "0", "AddBothWays": "1", "CleanUp": "0",
    "ConfirmEveryFile": "0", "CreateBackup": "0", "CreateNewDir": "1",
    "SelectSeparate": "0", "UseDir1": "0", "UseDir1And": "1", "UseSubOnly": "0",
    "UseBatchFile": "0", "IgnoreOptSyq": "0", "UseBorDlg": "0", "UseLongFileNames": "0",
    "Incl": "0", "Excl": "1", "ArchiveFilter": "2", "ReadOnlyFilter": "0",
    "HiddenFilter": "0", "SystemFilter": "0", "ExclDays": "0", "ExclDaysDriveInt": "0",
    "InclFile": "0", "ExclFile": "1", "ExclDaysString": "", "ExclDaysDriveString": "",
    "ExtString": "", "FileString": "",
}


def run(cmd, **kwargs):
    return subprocess.run(cmd, check=True, **kwargs)


def build_release(build_dir):
    run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Release", "-DDSQ_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["ninja", "-C", str(build_dir), "dirsyn42"], stdout=subprocess.DEVNULL)
    return build_dir / "shell" / "dirsyn42"


def build_floor(build_dir):
    """The floor peer (minimal_sync.c), built with the system's C compiler."""
    build_dir.mkdir(parents=True, exist_ok=True)
    binary = build_dir / "minimal_sync"
    run(["cc", "-O2", "-o", str(binary), str(ROOT / "bench" / "minimal_sync.c")])
    return binary


def mixed_size(rng):
    """Mostly small files, some medium, a few large: about 70 KiB on average."""
    pick = rng.random()
    if pick < 0.70:
        return rng.randint(1, 16 << 10)
    if pick < 0.95:
        return rng.randint(16 << 10, 256 << 10)
    return rng.randint(256 << 10, 1 << 20)


def make_tree(top, rng, stamp):
    """FOLDERS folders (top and its subfolders) of FILES_PER_FOLDER files each."""
    folders = [top] + [top / f"sub{n:02d}" for n in range(1, FOLDERS)]
    noise = os.urandom(1 << 20)
    for folder in folders:
        folder.mkdir(parents=True)
        for n in range(FILES_PER_FOLDER):
            size = mixed_size(rng)
            start = rng.randrange(0, len(noise) - size + 1)
            path = folder / f"f{n:04d}.dat"
            path.write_bytes(noise[start:start + size])
            os.utime(path, (stamp, stamp))
    return folders


def change_share(top, rng, stamp, marker):
    """Gives CHANGED_SHARE of the files of a tree new contents and a newer stamp."""
    files = sorted(p for p in top.rglob("*.dat"))
    for path in rng.sample(files, int(len(files) * CHANGED_SHARE)):
        with open(path, "r+b") as out:
            out.write(marker)
        os.utime(path, (stamp, stamp))


def copy_state(source, target):
    """Puts a prepared state in place (not timed)."""
    if target.exists():
        shutil.rmtree(target)
    run(["cp", "-a", str(source), str(target)])


class Drives:
    """A Windows directory whose WIN.INI maps c: and d: to two folders of the scratch area."""

    def __init__(self, scratch):
        self.windows = scratch / "windows"
        self.c = scratch / "drive_c"
        self.d = scratch / "drive_d"
        for folder in (self.windows, self.c, self.d):
            folder.mkdir(parents=True, exist_ok=True)
        (self.windows / "WIN.INI").write_text(
            f"[Drives]\r\nDefaults=0\r\nc={self.c}\r\nd={self.d}\r\n", newline="")

    def settings(self, **values):
        keys = dict(BASE_SETTINGS, **values)
        text = "[DIRSYNQR]\r\n" + "".join(f"{k}={v}\r\n" for k, v in keys.items())
        (self.windows / "DIRSYNQR.INI").write_text(text, newline="")


# While set, each command runs under GNU time, which notes its largest resident size (KiB)
# into the file; the timed runs go without it.
MEMORY_NOTE = None
# While set, each command runs under strace -f -c, which writes its count of system calls into
# a new file of this folder; the timed runs go without it.
CALLS_FOLDER = None
# The floor peer, built once by main().
FLOOR = None


def time_command(cmd, env=None, log=None):
    if MEMORY_NOTE is not None:
        cmd = ["/usr/bin/time", "-a", "-f", "%M", "-o", str(MEMORY_NOTE)] + cmd
    if CALLS_FOLDER is not None:
        note = CALLS_FOLDER / f"calls{len(list(CALLS_FOLDER.iterdir()))}"
        cmd = ["strace", "-f", "-c", "-o", str(note)] + cmd
    with open(log or os.devnull, "ab") as out:
        start = time.perf_counter()
        subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=out,
                       stderr=subprocess.STDOUT, check=True)
        return time.perf_counter() - start


def program_command(binary, drives, log):
    env = dict(os.environ, DIRSYNQR_WINDIR=str(drives.windows), DIRSYNQR_UI="console")
    return lambda: time_command([str(binary), "/A"], env=env, log=log)


def both_ways(tool, a, b):
    """A tool's two runs that add and update in both directions, as a Synq does."""
    first = tool + [f"{a}/", f"{b}/"] if tool[0] == "rsync" else tool + [f"{a}/.", f"{b}/"]
    second = tool + [f"{b}/", f"{a}/"] if tool[0] == "rsync" else tool + [f"{b}/.", f"{a}/"]
    return lambda: time_command(first) + time_command(second)


def one_way(tool, a, b):
    cmd = tool + [f"{a}/", f"{b}/"] if tool[0] == "rsync" else tool + [f"{a}/.", f"{b}/"]
    return lambda: time_command(cmd)


def unison_run(a, b, archives):
    """One unison run in batch mode, newer files winning, as on a first synchronisation: its
    archive of the last synchronised state is removed (untimed) before each run."""
    cmd = ["unison", str(a), str(b), "-batch", "-auto", "-silent", "-times", "-prefer",
           "newer", "-confirmbigdel=false", "-log=false"]
    env = dict(os.environ, UNISON=str(archives))

    def run_once():
        shutil.rmtree(archives, ignore_errors=True)
        archives.mkdir()
        return time_command(cmd, env=env)
    return run_once


def peers(a, b, archives, both_only=False, cp=("cp", "-a")):
    """The other tools of a scenario: rsync one way (-a) and both ways (-au), unison when it
    is installed, cp, and the floor: the least a correct synchroniser must do (both ways)."""
    tools = {"floor": lambda: time_command([str(FLOOR), str(a), str(b)])}
    if not both_only:
        tools["rsync"] = one_way(["rsync", "-a"], a, b)
    tools["rsync both"] = both_ways(["rsync", "-au"], a, b)
    if shutil.which("unison"):
        tools["unison"] = unison_run(a, b, archives)
    tools["cp"] = both_ways(list(cp), a, b) if both_only else one_way(list(cp), a, b)
    return tools


def system_calls(reset, tools, copies):
    """From one more run of each tool under strace (untimed), its system calls per copied
    file; empty where strace is missing or nothing is copied."""
    global CALLS_FOLDER
    if not copies or not shutil.which("strace"):
        return {}
    calls = {}
    for name, tool in tools.items():
        reset()
        CALLS_FOLDER = Path(tempfile.mkdtemp(prefix="dsq_bench_calls_"))
        try:
            tool()
            total = 0
            for note in CALLS_FOLDER.iterdir():
                for line in note.read_text().splitlines():
                    fields = line.split()
                    if fields and fields[-1] == "total":
                        total += int(fields[3])
            calls[name] = total / copies
        finally:
            shutil.rmtree(CALLS_FOLDER, ignore_errors=True)
            CALLS_FOLDER = None
    return calls


def settled(reset):
    """Puts the state back and writes it to the disk (untimed), so that no timed run pays for
    writing back what the reset wrote; a tool that flushes its copies would otherwise flush
    the reset's files with them."""
    reset()
    os.sync()


def measure(rounds, reset, tools, copies=0):
    """Each round resets the state before every tool and lets the tools take turns, the
    first tool of one round going last in the next. Returns the median of each, from one
    more run of each (untimed, under GNU time where it is installed) its largest resident
    size in MiB, and from another (under strace) its system calls per copied file."""
    global MEMORY_NOTE
    times = {name: [] for name in tools}
    names = list(tools)
    for round_no in range(rounds):
        order = names[round_no % len(names):] + names[:round_no % len(names)]
        for name in order:
            settled(reset)
            times[name].append(tools[name]())
    peaks = {}
    if os.access("/usr/bin/time", os.X_OK):
        note = Path(tempfile.mkdtemp(prefix="dsq_bench_memory_")) / "peak"
        try:
            for name in names:
                reset()
                note.write_text("")
                MEMORY_NOTE = note
                tools[name]()
                MEMORY_NOTE = None
                peaks[name] = max(int(line) for line in note.read_text().split()) / 1024
        finally:
            MEMORY_NOTE = None
            shutil.rmtree(note.parent, ignore_errors=True)
    calls = system_calls(reset, tools, copies)
    return {name: statistics.median(values) for name, values in times.items()}, peaks, calls


def check_same(a, b):
    """The two trees hold the same names with the same bytes (after the program's run)."""
    result = subprocess.run(["diff", "-rq", str(a), str(b)], stdout=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit(f"the trees differ after dirsyn42:\n{result.stdout.decode()[:2000]}")


def startup_time(binary, drives, log):
    """dirsyn42 /A on an empty pair: the cost of starting, reading settings and ending."""
    (drives.c / "empty").mkdir(exist_ok=True)
    (drives.d / "empty").mkdir(exist_ok=True)
    drives.settings(UseDir1And="0", SelectSeparate="1", Path1="c:\\empty", Path2="d:\\empty")
    timing = program_command(binary, drives, log)
    return statistics.median(timing() for _ in range(21))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--scratch", default=os.environ.get("TMPDIR", "/tmp"),
                        help="folder for the trees (one file system for all of them)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--skip-big", action="store_true", help="leave out scenario (d)")
    parser.add_argument("--binary", help="use this dirsyn42 instead of building one")
    args = parser.parse_args()

    for tool in ("rsync", "cp", "cmake", "ninja", "cc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install {tool})")
    binary = Path(args.binary) if args.binary else build_release(ROOT / "build" / "bench-release")
    global FLOOR
    FLOOR = build_floor(ROOT / "build" / "bench-floor")
    scratch = Path(tempfile.mkdtemp(prefix="dsq_bench_", dir=args.scratch))
    log = scratch / "dirsyn42.log"
    drives = Drives(scratch)
    rng = random.Random(1996)
    old, new = time.time() - 86400 * 30, time.time() - 86400
    archives = scratch / "unison"
    rows = []
    try:
        print("making the trees ...", file=sys.stderr)
        source = scratch / "state_source"
        make_tree(source, rng, old)
        total = sum(p.stat().st_size for p in source.rglob("*.dat"))
        a, b = drives.c / "tree", drives.d / "tree"
        drives.settings(Path1="c:\\tree", Path2="d:\\tree")
        synq = program_command(binary, drives, log)

        # (a) all new: the whole tree is on c: only.
        def reset_new():
            copy_state(source, a)
            if b.exists():
                shutil.rmtree(b)
        files = FOLDERS * FILES_PER_FOLDER
        rows.append(("(a) 20 x 300 files, all new", measure(args.rounds, reset_new, {
            "dirsyn42": synq, **peers(a, b, archives)}, copies=files)))
        reset_new()
        synq()
        check_same(a, b)

        # (b) in step: both sides exact copies of the tree, made with cp -a (the program's
        # own copies keep the stamps to the nanosecond as well).
        in_step_a, in_step_b = scratch / "state_a", scratch / "state_b"
        copy_state(source, in_step_a)
        copy_state(source, in_step_b)

        def reset_in_step():
            copy_state(in_step_a, a)
            copy_state(in_step_b, b)
        rows.append(("(b) the same tree, in step", measure(args.rounds, reset_in_step, {
            "dirsyn42": synq, **peers(a, b, archives)})))

        # (c) a tenth of the files changed on each side, newer than the other side's copy.
        changed_a, changed_b = scratch / "state_ca", scratch / "state_cb"
        copy_state(in_step_a, changed_a)
        copy_state(in_step_b, changed_b)
        change_share(changed_a, rng, new, b"changed on c")
        change_share(changed_b, rng, new + 2, b"changed on d")

        def reset_changed():
            copy_state(changed_a, a)
            copy_state(changed_b, b)
        rows.append(("(c) 10 % changed on each side", measure(args.rounds, reset_changed, {
            "dirsyn42": synq, **peers(a, b, archives, both_only=True, cp=("cp", "-au"))},
            copies=2 * int(files * CHANGED_SHARE))))
        reset_changed()
        synq()
        check_same(a, b)
        for folder in (a, b, source, in_step_a, in_step_b, changed_a, changed_b):
            shutil.rmtree(folder)

        # (d) one 2 GiB file, new on d:.
        if not args.skip_big:
            big_a, big_b = drives.c / "big", drives.d / "big"
            big_a.mkdir()
            with open(big_a / "big.dat", "wb") as out:
                chunk = os.urandom(1 << 20)
                for _ in range(BIG_FILE >> 20):
                    out.write(chunk)
            drives.settings(UseDir1And="0", SelectSeparate="1", Path1="c:\\big",
                            Path2="d:\\big")

            def reset_big():
                if big_b.exists():
                    shutil.rmtree(big_b)
                big_b.mkdir()
            copy = one_way(["cp", "-a"], big_a, big_b)
            flush = ["sync", "-f", str(big_b)]
            rows.append(("(d) one 2 GiB file", measure(max(5, args.rounds // 2), reset_big, {
                "dirsyn42": synq, **peers(big_a, big_b, archives),
                "cp+sync": lambda: copy() + time_command(flush)})))
            shutil.rmtree(big_a)
            shutil.rmtree(big_b)

        start = startup_time(binary, drives, log)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"\nTrees: {FOLDERS} folders x {FILES_PER_FOLDER} files, {total / (1 << 20):.0f} MiB;"
          f" medians of {args.rounds} rounds; 'rsync' is rsync -a one way, 'rsync both'"
          f" rsync -au both ways; (c) runs cp -au both ways; 'cp+sync' is cp -a followed by"
          f" sync -f; 'floor' is bench/minimal_sync.c, the least a correct synchroniser does"
          f" (both ways, replacing copies on the disk before their renames, one flush at the"
          f" end).")
    columns = ["dirsyn42", "rsync", "rsync both", "unison", "cp", "cp+sync", "floor"]
    print(f"{'scenario':31}" + "".join(f"{c:>11}" for c in columns) +
          "".join(f"{'/' + c:>12}" for c in columns[1:]))
    for name, (times, _, _) in rows:
        program = times["dirsyn42"]
        cells = "".join(f"{times[c]:10.3f}s" if c in times else f"{'-':>11}" for c in columns)
        ratios = "".join(f"{program / times[c]:12.2f}" if c in times else f"{'-':>12}"
                         for c in columns[1:])
        print(f"{name:31}{cells}{ratios}")
    print("Largest resident size (MiB, of one run; for two runs the larger):")
    for name, (_, peaks, _) in rows:
        print(f"{name:31}" + "".join(f"{peaks[c]:10.1f}M" if c in peaks else f"{'-':>11}"
                                     for c in columns))
    print("System calls per copied file (strace -f -c, one run; both runs for two):")
    for name, (_, _, calls) in rows:
        if calls:
            print(f"{name:31}" + "".join(f"{calls[c]:11.1f}" if c in calls else f"{'-':>11}"
                                         for c in columns))
    print(f"console start-up (dirsyn42 /A on an empty pair): {start * 1000:.1f} ms")


if __name__ == "__main__":
    main()
