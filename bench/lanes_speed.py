#!/usr/bin/env python3
"""Files side by side in lanes, large files read in place, every digest in
one read: kelvash-cli against a build of the path before them (--before,
one file per thread, read() into a buffer) and rhash -r, side by side in
one run, each as it is and held to one CPU (taskset -c 0). Prints the
median wall time of every command, the ratios, and the load average at the
start and end of every group (the machine may be shared)."""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import time

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import digest_speed  # noqa: E402  (the small-file tree and its warming)

ONE_CPU = ["taskset", "-c", "0"]
RHASH = {"md5": "--md5", "rmd160": "--ripemd160", "sha1": "--sha1", "sha256": "--sha256",
         "sha512": "--sha512", "crc32": "--crc32"}


def load():
    return "%.2f" % os.getloadavg()[0]


def timed(cmd):
    """Wall seconds of one run, its output thrown away."""
    start = time.monotonic()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.monotonic() - start


def side_by_side(title, commands, rounds):
    """commands: (name, argv); every round runs each once, starting one
    further along the list. Gives name -> median seconds."""
    times = {name: [] for name, _ in commands}
    before = load()
    for r in range(rounds):
        shift = r % len(commands)
        for name, cmd in commands[shift:] + commands[:shift]:
            times[name].append(timed(cmd))
    after = load()
    medians = {name: statistics.median(t) for name, t in times.items()}
    print("\n%s (load %s -> %s)" % (title, before, after))
    for name, _ in commands:
        print("  %-34s %8.3f s" % (name, medians[name]))
    return medians


def ratio_line(medians, ours, others):
    parts = ["%s/%s %.2fx" % (o, ours, medians[o] / medians[ours]) for o in others if o in medians]
    print("  " + ", ".join(parts))


def make_folder(work, count, size):
    folder = work / "mib"
    stamp = work / "mib.stamp"
    text = "files=%d size=%d" % (count, size)
    if not (stamp.exists() and stamp.read_text() == text):
        print("Making %d files of %d bytes..." % (count, size), flush=True)
        subprocess.run(["rm", "-rf", str(folder)], check=True)
        folder.mkdir(parents=True)
        for i in range(count):
            (folder / ("m%05d.bin" % i)).write_bytes(os.urandom(size))
        stamp.write_text(text)
    return folder


def make_large(work, mib):
    big = work / "large.bin"
    if not big.exists() or big.stat().st_size != mib << 20:
        print("Making the %d MiB file..." % mib, flush=True)
        with open(big, "wb") as f:
            for _ in range(mib):
                f.write(os.urandom(1 << 20))
    return big


def folder_runs(label, folder, algs, ours, before, rounds):
    for alg in algs:
        commands = []
        for pin, tag in (([], ""), (ONE_CPU, " (one CPU)")):
            commands += [("lanes" + tag, pin + [ours, "-a", alg, str(folder)]),
                         ("before" + tag, pin + [before, "-a", alg, str(folder)]),
                         ("rhash -r" + tag, pin + ["rhash", RHASH[alg], "-r", str(folder)])]
        m = side_by_side("%s, %s" % (label, alg), commands, rounds)
        ratio_line(m, "lanes", ["before", "rhash -r"])
        ratio_line(m, "lanes (one CPU)", ["before (one CPU)", "rhash -r (one CPU)"])


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--cli", default=str(BENCH.parent / "build/cli/kelvash-cli"))
    p.add_argument("--before", required=True, help="kelvash-cli built before lanes and mapping")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--only", default="md5,rmd160,sha1,sha256,sha512")
    p.add_argument("--files", type=int, default=20000)
    p.add_argument("--mib-files", type=int, default=2000)
    p.add_argument("--size-mib", type=int, default=512)
    p.add_argument("--no-folders", action="store_true")
    args = p.parse_args()
    work = BENCH / "work"
    work.mkdir(exist_ok=True)
    algs = args.only.split(",")
    print("kelvash-cli lanes:", subprocess.run([args.cli, "--version"], capture_output=True, text=True).stdout.strip())

    if not args.no_folders:
        folder = make_folder(work, args.mib_files, 1 << 20)
        digest_speed.warm(sorted(folder.iterdir()))
        folder_runs("%d files of 1 MiB" % args.mib_files, folder, algs, args.cli, args.before, args.rounds)
        tree, listing, count, _ = digest_speed.make_tree(work, args.files)
        digest_speed.warm(work / f for f in listing.read_bytes().decode().split("\0") if f)
        folder_runs("%d files of 1-64 KiB" % count, tree, algs, args.cli, args.before, args.rounds)

    big = make_large(work, args.size_mib)
    digest_speed.warm([big])
    for alg in ("sha1", "sha256", "crc32"):
        commands = []
        for pin, tag in (([], ""), (ONE_CPU, " (one CPU)")):
            commands += [("mapped" + tag, pin + [args.cli, "-a", alg, str(big)]),
                         ("read()" + tag, pin + [args.before, "-a", alg, str(big)])]
        m = side_by_side("%d MiB file, %s" % (args.size_mib, alg), commands, args.rounds)
        ratio_line(m, "mapped", ["read()"])
        ratio_line(m, "mapped (one CPU)", ["read() (one CPU)"])

    # One read for several engines against a run each: the nine of the
    # original list, then every algorithm (-a all). What it can come down
    # to is the slowest engine alone, or all the engines' work shared by
    # the CPUs, whichever is longer.
    nine = ["crc32", "md5", "rmd128", "rmd160", "sha1", "sha256", "sha384", "sha512", "tiger"]
    every = nine + ["blake3", "sha3-256", "sha3-512", "blake2b", "xxh128"]
    for title, names, option in (("nine algorithms", nine, ",".join(nine)), ("all fourteen", every, "all")):
        single = {a: [] for a in names}
        together = []
        before = load()
        for _ in range(args.rounds):
            together.append(timed([args.cli, "-a", option, str(big)]))
            for a in names:
                single[a].append(timed([args.cli, "-a", a, str(big)]))
        runs = {a: statistics.median(t) for a, t in single.items()}
        m = {"-a " + option if option == "all" else "one read": statistics.median(together),
             "separate runs": sum(runs.values())}
        floor = max(max(runs.values()), sum(runs.values()) / (os.cpu_count() or 1))
        print("\n%d MiB file, %s in one read against a run each (load %s -> %s)" % (args.size_mib, title, before,
                                                                                   load()))
        for k, v in m.items():
            print("  %-34s %8.3f s" % (k, v))
        slowest = max(runs, key=runs.get)
        print("  %-34s %8.3f s (slowest alone: %s %.3f s)" % ("floor", floor, slowest, runs[slowest]))
        ours = next(iter(m))
        ratio_line(m, ours, ["separate runs"])
        print("  %s/floor %.2f" % (ours, m[ours] / floor))

if __name__ == "__main__":
    main()
