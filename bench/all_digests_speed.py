#!/usr/bin/env python3
"""Every digest of a file in one read: kelvash-cli -a LIST on the 512 MiB
file against one kelvash-cli run per algorithm of the list, free and held
to one CPU (taskset -c 0: the engines then run one after another on the
reading thread, as before they ran on the cores). Lists: the nine older
algorithms, -a all, and md5,sha256. Prints, per command, the median, best
and spread of the rounds, the ratios, and the load average at the start
and end of every group (the machine may be shared)."""

import argparse
import pathlib
import statistics
import subprocess
import sys

BENCH = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import digest_speed  # noqa: E402  (warming the page cache)
from lanes_speed import ONE_CPU, load, make_large, timed  # noqa: E402

NINE = ["crc32", "md5", "rmd128", "rmd160", "sha1", "sha256", "sha384", "sha512", "tiger"]


def every_algorithm(cli):
    """The names -a all stands for, from the tool's own listing of a tiny input."""
    out = subprocess.run([cli, "-a", "all", "--format=tag", "-"], input=b"", capture_output=True).stdout
    names = [line.split(b" ", 1)[0].decode() for line in out.splitlines() if line]
    # Tag names back to -a names: the tool takes either.
    return names


def group(title, cli, big, names, rounds):
    listed = ",".join(names)
    cmds = {
        "one read, free": [cli, "-a", listed, str(big)],
        "one read, one CPU": ONE_CPU + [cli, "-a", listed, str(big)],
    }
    times = {k: [] for k in list(cmds) + ["separate runs, free", "separate runs, one CPU"]}
    before = load()
    for r in range(rounds):
        # Each round in another order, so a burst of load falls on all alike.
        order = list(cmds.items())
        if r % 2:
            order.reverse()
        for k, c in order:
            times[k].append(timed(c))
        times["separate runs, free"].append(sum(timed([cli, "-a", a, str(big)]) for a in names))
        times["separate runs, one CPU"].append(sum(timed(ONE_CPU + [cli, "-a", a, str(big)]) for a in names))
    print("\n%s: %d algorithms (load %s -> %s)" % (title, len(names), before, load()))
    med = {}
    for k, t in times.items():
        med[k] = statistics.median(t)
        print("  %-24s median %7.3f s  best %7.3f s  spread %7.3f-%7.3f s" % (k, med[k], min(t), min(t), max(t)))
    best = {k: min(t) for k, t in times.items()}
    for label, m in (("median", med), ("best", best)):
        print("  %s: separate/one read free %.2fx, one CPU %.2fx; one read one CPU/free %.2fx" % (
            label, m["separate runs, free"] / m["one read, free"],
            m["separate runs, one CPU"] / m["one read, one CPU"],
            m["one read, one CPU"] / m["one read, free"]))


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--cli", default=str(BENCH.parent / "build/cli/kelvash-cli"))
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--size-mib", type=int, default=512)
    args = p.parse_args()
    work = BENCH / "work"
    work.mkdir(exist_ok=True)
    big = make_large(work, args.size_mib)
    digest_speed.warm([big])
    print("kelvash-cli:", subprocess.run([args.cli, "--version"], capture_output=True, text=True).stdout.strip())
    group("%d MiB file, the nine" % args.size_mib, args.cli, big, NINE, args.rounds)
    group("%d MiB file, -a all" % args.size_mib, args.cli, big, every_algorithm(args.cli), args.rounds)
    group("%d MiB file, md5,sha256" % args.size_mib, args.cli, big, ["md5", "sha256"], args.rounds)


if __name__ == "__main__":
    main()
