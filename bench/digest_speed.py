#!/usr/bin/env python3
"""Digest speed of kelvash-cli beside its peers, on one machine in one run.

Called by digest_speed.sh once the tools are built; run that script, not
this one. Every command is timed whole with a monotonic nanosecond clock;
tools run interleaved, round after round, and each reports its median.
"""

import argparse
import datetime
import os
import random
import re
import resource
import statistics
import subprocess
import sys
import time
from pathlib import Path

MB = 1_000_000  # MB/s means 10^6 bytes a second

# kelvash-cli name, shown name, digest length in hex digits.
ALGORITHMS = [
    ("crc32", "CRC-32", 8),
    ("md5", "MD5", 32),
    ("rmd128", "RIPEMD-128", 32),
    ("rmd160", "RIPEMD-160", 40),
    ("sha1", "SHA-1", 40),
    ("sha256", "SHA-256", 64),
    ("sha384", "SHA-384", 96),
    ("sha512", "SHA-512", 128),
    ("tiger", "Tiger", 48),
    ("blake3", "BLAKE3", 64),
    ("sha3-256", "SHA3-256", 64),
    ("sha3-512", "SHA3-512", 128),
    ("blake2b", "BLAKE2b-512", 128),
    ("xxh128", "XXH3-128", 32),
]

OPENSSL = {"md5": "-md5", "sha1": "-sha1", "sha256": "-sha256", "sha384": "-sha384",
           "sha512": "-sha512", "rmd160": "-ripemd160", "sha3-256": "-sha3-256",
           "sha3-512": "-sha3-512", "blake2b": "-blake2b512"}
RHASH = {"crc32": "--crc32", "md5": "--md5", "sha1": "--sha1", "sha256": "--sha256",
         "sha384": "--sha384", "sha512": "--sha512", "rmd160": "--ripemd160",
         "tiger": "--tiger", "sha3-256": "--sha3-256", "sha3-512": "--sha3-512",
         "blake2b": "--blake2b"}
COREUTILS = {"md5": "md5sum", "sha1": "sha1sum", "sha256": "sha256sum",
             "sha384": "sha384sum", "sha512": "sha512sum", "blake2b": "b2sum"}
# The newer algorithms' own tools (b3sum hashes one file on every core).
OWN_TOOLS = {"blake3": ["b3sum"], "xxh128": ["xxhsum", "-H2"]}
# What the Crypto++ harness has (not BLAKE3 or XXH3).
CRYPTOPP = {"crc32", "md5", "rmd128", "rmd160", "sha1", "sha256", "sha384", "sha512", "tiger",
            "sha3-256", "sha3-512", "blake2b"}

TARGET_PEER = 1.0
# Where the large file asks for more than level: (on both CPUs, on one).
# SHA-NI reads the mapped page cache in place where the peers copy it out
# first; CRC-32 held to one CPU has no CPU to spare for that copy.
LARGE_TARGETS = {"sha1": (1.10, 1.10), "sha256": (1.10, 1.10), "crc32": (TARGET_PEER, 1.50)}
# The algorithms fast enough to be held to the read() ceiling, and how close.
CEILING_TARGETS = {"crc32": 0.85, "blake3": 0.8, "xxh128": 0.8}
# Many files go to both cores at once: against rhash, which reads one after
# the other, and against our own one-file-at-a-time path (the process held
# to one CPU), which a tree of empty files must not lose to.
TARGET_SMALL = 1.8
TARGET_EMPTY = 1.0


class Tool:
    """One command to time; failed tools are reported and not run again."""

    def __init__(self, name, argv, ours=False, ceiling=False, pinned=False):
        self.name = name
        self.argv = argv
        self.ours = ours
        self.ceiling = ceiling
        self.pinned = pinned  # held to one CPU (taskset -c 0)
        self.times = []
        self.cpu_times = []  # user + system seconds of the command and its children
        self.failure = None
        self.output = ""

    def run(self, cwd):
        if self.failure:
            return
        before = children_cpu()
        start = time.perf_counter_ns()
        proc = subprocess.run(self.argv, cwd=cwd, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        elapsed = (time.perf_counter_ns() - start) / 1e9
        cpu = children_cpu() - before
        if proc.returncode != 0:
            lines = proc.stderr.decode(errors="replace").strip().splitlines()
            self.failure = "failed (exit %d%s)" % (
                proc.returncode, ": " + lines[0] if lines else "")
            return
        self.times.append(elapsed)
        self.cpu_times.append(cpu)
        self.output = proc.stdout.decode(errors="replace")

    def median(self):
        return statistics.median(self.times) if self.times else None

    def cpu_median(self):
        return statistics.median(self.cpu_times) if self.cpu_times else None

    def discard(self, failure):
        self.failure = failure
        self.times = []
        self.cpu_times = []


def children_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def parse_args():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--cli", required=True, help="kelvash-cli binary")
    p.add_argument("--harness", required=True, help="peer harness binary")
    p.add_argument("--work", required=True, help="folder for the test data")
    p.add_argument("--rounds", type=int, default=9)
    p.add_argument("--size-mib", type=int, default=512, help="size of the large file")
    p.add_argument("--sparse-mib", type=int, default=2048, help="size of the sparse file")
    p.add_argument("--no-sparse", action="store_true", help="skip the sparse file")
    p.add_argument("--files", type=int, default=20000, help="number of small files")
    p.add_argument("--only", default="", help="comma-separated algorithms (crc32,sha256...)")
    p.add_argument("--no-small", action="store_true", help="skip the small-files test")
    p.add_argument("--empty-files", type=int, default=200000, help="number of empty files")
    p.add_argument("--no-empty", action="store_true", help="skip the empty-files test")
    p.add_argument("--peer-block", type=int, default=1 << 20,
                   help="read() block of the harness peers")
    p.add_argument("--ceiling-block", type=int, default=0,
                   help="read() block of the ceiling (default: what kelvash-cli reads)")
    return p.parse_args()


def command_output(argv):
    try:
        return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              check=False).stdout.decode(errors="replace").strip()
    except OSError as e:
        return "unavailable (%s)" % e


def machine_lines(cli):
    model, flags = "unknown", []
    with open("/proc/cpuinfo", encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("model name") and model == "unknown":
                model = line.split(":", 1)[1].strip()
            elif line.startswith("flags") and not flags:
                flags = line.split(":", 1)[1].split()
    wanted = [f for f in flags if f in ("sha_ni", "pclmulqdq", "vpclmulqdq", "avx2", "bmi2")
              or f.startswith("avx512")]
    lines = [
        "Date:    %s" % datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z"),
        "CPU:     %s, %d logical cores" % (model, os.cpu_count() or 0),
        "Flags:   %s" % " ".join(wanted),
        "Kernel:  %s" % os.uname().release,
        "Load:    %s (1, 5, 15 min) at the start" % load_text(),
    ]
    versions = command_output(["dpkg-query", "-W", "-f=${Package} ${Version}\\n",
                               "coreutils", "openssl", "rhash", "b3sum", "xxhash", "libcrypto++-dev",
                               "zlib1g-dev", "libisal-dev"])
    lines.append("Peers:   " + ", ".join(versions.splitlines()))
    lines.append("kelvash-cli --version:")
    lines += ["  " + l for l in command_output([cli, "--version"]).splitlines()]
    return lines


def load_text():
    return ", ".join("%.2f" % v for v in os.getloadavg())


def write_random_file(path, size, chunk=1 << 24):
    tmp = path.with_suffix(".part")
    with open(tmp, "wb") as f:
        left = size
        while left:
            n = min(left, chunk)
            f.write(os.urandom(n))
            left -= n
    tmp.rename(path)


def make_big_file(work, size):
    path = work / "big.bin"
    if not path.exists() or path.stat().st_size != size:
        print("Making %s (%d MiB)..." % (path, size >> 20), flush=True)
        write_random_file(path, size)
    return path


def remake_files(work, name, count, per_folder, stamp_text, what, write):
    """count files in folders of per_folder under work/name, each made by
    write(folder, i); made again only when stamp_text differs from the last time."""
    tree = work / name
    stamp = work / (name + ".stamp")
    if not (stamp.exists() and stamp.read_text() == stamp_text):
        print("Making %s (%d %s)..." % (tree, count, what), flush=True)
        subprocess.run(["rm", "-rf", str(tree)], check=True)
        for i in range(count):
            folder = tree / ("d%03d" % (i // per_folder))
            if i % per_folder == 0:
                folder.mkdir(parents=True)
            write(folder, i)
        stamp.write_text(stamp_text)
    return tree


def make_tree(work, count):
    """count files of 1 to 64 KiB in folders of 200; sizes fixed by a seed."""
    rng = random.Random(1)

    def write(folder, i):
        with open(folder / ("f%05d.bin" % i), "wb") as f:
            f.write(os.urandom(rng.randint(1024, 65536)))

    tree = remake_files(work, "tree", count, 200, "files=%d seed=1" % count,
                        "files of 1-64 KiB", write)
    files = sorted(str(p.relative_to(work)) for p in tree.rglob("*") if p.is_file())
    listing = work / "tree.list"
    listing.write_bytes(b"".join(f.encode() + b"\0" for f in files))
    total = sum((work / f).stat().st_size for f in files)
    return tree, listing, len(files), total


def warm(paths):
    for p in paths:
        with open(p, "rb") as f:
            while f.read(1 << 20):
                pass


def settle_in_cache(path):
    """Drops path from the page cache and reads it back, so every run finds
    it as a file freshly read from disk: in the large folios read-ahead
    makes. Left as it was, its pages are in whatever state its writing or
    the machine's reclaim left them, and a file written 4 KiB at a time
    sits in single pages, which cost every tool more to map or copy (both
    measured in bench/README.md)."""
    with open(path, "rb") as f:
        os.fsync(f.fileno())
        os.posix_fadvise(f.fileno(), 0, 0, os.POSIX_FADV_DONTNEED)
    warm([path])


def cli_read_block(cli, work):
    """The read() / pread() size kelvash-cli uses on the CRC-32 path, seen by strace."""
    sample = work / "sample.bin"
    if not sample.exists() or sample.stat().st_size != 4 << 20:
        write_random_file(sample, 4 << 20)
    try:
        proc = subprocess.run(["strace", "-f", "-e", "trace=read,pread64", "-o", "/dev/stderr",
                               cli, "-a", "crc32", str(sample)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    except OSError:
        return None
    pattern = re.compile(r"\b(?:read\(\d+, .*, (\d+)|pread64\(\d+, .*, (\d+), \d+)\) = \d+$")
    sizes = [int(m.group(1) or m.group(2)) for line in proc.stderr.decode(errors="replace").splitlines()
             for m in [pattern.search(line)] if m]
    return max(sizes) if proc.returncode == 0 and sizes else None


def tools_for(alg, cli, harness, big, peer_block, ceiling_block):
    """Every tool on the large file, each also held to one CPU."""
    f = str(big)
    tools = [Tool("kelvash-cli", [cli, "-a", alg, f], ours=True)]
    if alg in COREUTILS:
        tools.append(Tool(COREUTILS[alg], [COREUTILS[alg], f]))
    if alg in OPENSSL:
        argv = ["openssl", "dgst", "-r", OPENSSL[alg], f]
        if alg == "rmd160":
            argv[3:3] = ["-provider", "legacy", "-provider", "default"]
        tools.append(Tool("openssl", argv))
    if alg in RHASH:
        tools.append(Tool("rhash", ["rhash", "--simple", RHASH[alg], f]))
    if alg in OWN_TOOLS:
        tools.append(Tool(OWN_TOOLS[alg][0], OWN_TOOLS[alg] + [f]))
    if alg in CRYPTOPP:
        tools.append(Tool("Crypto++", [harness, "-b", str(peer_block), "cryptopp", alg, f]))
    if alg == "crc32":
        tools.append(Tool("zlib", [harness, "-b", str(peer_block), "zlib", "crc32", f]))
        tools.append(Tool("isa-l", [harness, "-b", str(peer_block), "isal", "crc32", f]))
    if alg in CEILING_TARGETS:
        tools.append(Tool("read() %d KiB" % (ceiling_block // 1024),
                          [harness, "-b", str(ceiling_block), "read", "none", f], ceiling=True))
    return with_one_cpu(tools)


def with_one_cpu(tools):
    """tools, each followed by the same command held to one CPU."""
    both = []
    for t in tools:
        both += [t, Tool(t.name, ONE_CPU + t.argv, ours=t.ours, ceiling=t.ceiling, pinned=True)]
    return both


def digest_in(output, digits):
    m = re.search(r"\b([0-9a-fA-F]{%d})\b" % digits, output)
    return m.group(1).lower() if m else None


def mark_mismatches(tools, digits):
    """A tool whose digest differs from what most tools print has failed."""
    found = {t: digest_in(t.output, digits) for t in tools if t.times and not t.ceiling}
    values = [v for v in found.values() if v]
    if not values:
        return
    agreed = max(set(values), key=values.count)
    for t, value in found.items():
        if value != agreed:
            t.discard("wrong digest %s (others: %s)" % (value, agreed))


def number(value):
    return "{:,.0f}".format(value) if value is not None else "-"


def rate(tool, amount, cpu=False):
    """amount (MB or files) per second of the tool's median, or None."""
    m = tool.cpu_median() if cpu else tool.median()
    return amount / m if m else None


class Comparison:
    """Our rate against the best of some other tools, by wall and CPU time."""

    def __init__(self, ours, others, amount, target):
        self.target = target
        self.ours = rate(ours, amount)
        walls = [(rate(t, amount), t.name) for t in others if t.median()]
        cpus = [rate(t, amount, cpu=True) for t in others if t.cpu_median()]
        self.best, self.best_name = max(walls) if walls else (None, "-")
        our_cpu = rate(ours, amount, cpu=True)
        self.wall = self.ours / self.best if self.ours and self.best else None
        self.cpu = our_cpu / max(cpus) if our_cpu and cpus else None

    def ratio_text(self):
        if self.wall is None:
            return "-"
        return "%.2f (cpu %.2f)" % (self.wall, self.cpu) if self.cpu else "%.2f" % self.wall

    def verdict(self):
        if self.wall is None:
            return "no result"
        return "meets" if self.wall >= self.target else "BELOW"

    def line(self, what):
        return "  ours / %s: %s  target >= %.2f  %s" % (
            what, self.ratio_text(), self.target, self.verdict())

    def info_line(self, what):
        """The ratio alone, for a comparison that has no target."""
        return "  ours / %s: %s" % (what, self.ratio_text())


def tool_lines(tools, amount, label_width):
    lines = []
    for t in tools:
        label = t.name + (" (ceiling)" if t.ceiling else "")
        if t.failure:
            note = t.failure
        elif len(t.times) > 1:
            note = "%s..%s" % (number(amount / max(t.times)), number(amount / min(t.times)))
        else:
            note = ""
        lines.append("  %-*s %9s %9s  %s" % (label_width, label, number(rate(t, amount)),
                                              number(rate(t, amount, cpu=True)), note))
    return lines


def paired_lines(tools, amount, label_width):
    """One line per tool: its rates on both CPUs, then held to one."""
    lines = []
    for t, p in zip(tools[0::2], tools[1::2]):
        label = t.name + (" (ceiling)" if t.ceiling else "")
        cells = []
        for x in (t, p):
            if x.failure:
                cells += ["failed", "-"]
            else:
                cells += [number(rate(x, amount)), number(rate(x, amount, cpu=True))]
        notes = "; ".join(x.failure for x in (t, p) if x.failure)
        lines.append("  %-*s %9s %9s %11s %9s  %s" % ((label_width, label) + tuple(cells) + (notes,)))
    return lines


PAIRED_HEAD = "  %-26s %9s %9s %11s %9s"


def compare_both_ways(shown, tools, amount, targets, summary, what="fastest peer"):
    """Ours against the fastest of the others, on both CPUs and on one
    (targets: the ratio asked for on each, or one for both)."""
    if not isinstance(targets, tuple):
        targets = (targets, targets)
    for (pinned, suffix), target in zip(((False, ""), (True, " (one CPU)")), targets):
        group = [t for t in tools if t.pinned == pinned]
        ours = next(t for t in group if t.ours)
        others = [t for t in group if not t.ours and not t.ceiling]
        c = Comparison(ours, others, amount, target)
        print(c.line("%s (%s)%s" % (what, c.best_name, suffix)))
        summary.append((shown + suffix, c))


def report_large(results, size):
    amount = size / MB
    print()
    print("Large file: %d MiB from the page cache. MB/s = 10^6 bytes/s; wall: median of the"
          % (size >> 20))
    print("rounds by elapsed time (the measure), cpu: by user+system time (less hurt by a")
    print("busy machine); each tool on both CPUs, then held to one (taskset -c 0).")
    summary = []
    for alg, shown, _, tools in results:
        print()
        print(PAIRED_HEAD % (shown, "wall", "cpu", "1 CPU wall", "cpu"))
        print("\n".join(paired_lines(tools, amount, 26)))
        compare_both_ways(shown, tools, amount, LARGE_TARGETS.get(alg, TARGET_PEER), summary)
        ceiling = [t for t in tools if t.ceiling and not t.pinned]
        if ceiling:
            ours = next(t for t in tools if t.ours and not t.pinned)
            vs_ceiling = Comparison(ours, ceiling, amount, CEILING_TARGETS[alg])
            print(vs_ceiling.line("read() ceiling"))
            summary.append((shown + " / read() ceiling", vs_ceiling))
    return summary


def make_sparse_file(work, size):
    """A file of size bytes with no data at all: one hole."""
    path = work / "sparse.bin"
    if not path.exists() or path.stat().st_size != size or path.stat().st_blocks:
        if path.exists():
            path.unlink()
        subprocess.run(["truncate", "-s", str(size), str(path)], check=True)
    return path


def run_sparse(args, cli, work, rounds):
    """A sparse file (truncate -s): what reading holes costs."""
    size = args.sparse_mib << 20
    path = str(make_sparse_file(work, size))
    groups = []
    for alg in ("crc32", "sha256"):
        tools = [Tool("kelvash-cli", [cli, "-a", alg, path], ours=True),
                 Tool("rhash", ["rhash", "--simple", RHASH[alg], path])]
        if alg in OPENSSL:
            tools.append(Tool("openssl", ["openssl", "dgst", "-r", OPENSSL[alg], path]))
        groups.append((alg, with_one_cpu(tools)))
    for r in range(rounds):
        print("Sparse file, round %d of %d..." % (r + 1, rounds), flush=True)
        for alg, tools in groups:
            shift = r % len(tools)
            for t in tools[shift:] + tools[:shift]:
                t.run(work)
            if r == 0:
                mark_mismatches(tools, 8 if alg == "crc32" else 64)
    amount = size / MB
    print()
    print("Sparse file: %d MiB, all of it a hole (truncate -s); MB/s, median" % (size >> 20))
    summary = []
    for alg, tools in groups:
        print()
        print(PAIRED_HEAD % ("sparse " + alg, "wall", "cpu", "1 CPU wall", "cpu"))
        print("\n".join(paired_lines(tools, amount, 26)))
        compare_both_ways("sparse " + alg, tools, amount, TARGET_PEER, summary)
    return summary


def report_summary(summary, unit):
    print()
    print("Summary (ratio: wall, cpu in brackets; the target applies to wall)")
    print()
    print("| measure | kelvash-cli | against | its rate | ratio | target | |")
    print("|---|---:|---|---:|---|---:|---|")
    for shown, c in summary:
        u = unit.get(shown, "MB/s")
        print("| %s | %s %s | %s | %s %s | %s | %.2f | %s |" % (
            shown, number(c.ours), u, c.best_name, number(c.best), u, c.ratio_text(), c.target,
            c.verdict()))


def small_file_tools(cli, work, tree, listing, count):
    rel_tree = str(tree.relative_to(work))
    probe = sorted(p for p in (tree / "d000").iterdir() if p.is_file())
    folder_ok = False
    proc = subprocess.run([cli, "-a", "crc32", str(tree / "d000")], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False)
    if proc.returncode == 0 and len(proc.stdout.splitlines()) == len(probe):
        folder_ok = True
    tools = []
    for alg, rh in (("sha256", "--sha256"), ("crc32", "--crc32")):
        if folder_ok:
            ours = [cli, "-a", alg, rel_tree]
            how = "folder"
        else:
            ours = ["xargs", "-0", "-a", str(listing.name), cli, "-a", alg]
            how = "xargs"
        tools.append((alg, Tool("kelvash-cli %s (%s)" % (alg, how), ours, ours=True)))
        tools.append((alg, Tool("kelvash-cli %s (one CPU)" % alg, ONE_CPU + ours)))
        tools.append((alg, Tool("rhash %s -r" % alg, ["rhash", "--simple", rh, "-r", rel_tree])))
    tools.append(("sha256", Tool("sha256sum (xargs)",
                                 ["xargs", "-0", "-a", str(listing.name), "sha256sum"])))
    return tools, folder_ok


def run_small(args, cli, work, rounds):
    tree, listing, count, total = make_tree(work, args.files)
    print("Warming %d small files..." % count, flush=True)
    warm(work / f for f in listing.read_bytes().decode().split("\0") if f)
    tools, folder_ok = small_file_tools(cli, work, tree, listing, count)
    for r in range(rounds):
        print("Small files, round %d of %d..." % (r + 1, rounds), flush=True)
        shift = r % len(tools)
        for _, t in tools[shift:] + tools[:shift]:
            t.run(work)
            if t.times and len(t.output.splitlines()) != count:
                t.discard("printed %d lines for %d files" % (len(t.output.splitlines()), count))
    print()
    print("Small files: %d files of 1-64 KiB (%.0f MB in all) from the page cache; "
          "files/s, median" % (count, total / MB))
    if not folder_ok:
        print("(kelvash-cli does not expand folders yet: it gets the file list via xargs)")
    summary = []
    for alg in ("sha256", "crc32"):
        group = [t for a, t in tools if a == alg]
        print()
        print("  %-28s %9s %9s  %s" % ("small files " + alg, "wall", "cpu", "range"))
        print("\n".join(tool_lines(group, count, 28)))
        ours = next(t for t in group if t.ours)
        rhash = [t for t in group if t.name.startswith("rhash")]
        c = Comparison(ours, rhash, count, TARGET_SMALL)
        print(c.line("rhash"))
        one_cpu = [t for t in group if t.name.endswith("(one CPU)")]
        print(Comparison(ours, one_cpu, count, 0).info_line("ours on one CPU"))
        summary.append(("small files " + alg, c))
    return summary


# Holds a command to the first CPU, so kelvash-cli digests one file at a
# time as it did before it used both cores.
ONE_CPU = ["taskset", "-c", "0"]


def make_empty_tree(work, count):
    """count empty files in folders of 1000."""
    return remake_files(work, "empty", count, 1000, "files=%d" % count, "empty files",
                        lambda folder, i: (folder / ("e%06d" % i)).touch())


def run_empty(args, cli, work, rounds):
    """A tree of empty files: what a file costs besides its bytes."""
    count = args.empty_files
    tree = make_empty_tree(work, count)
    rel_tree = str(tree.relative_to(work))
    subprocess.run(["find", str(tree)], stdout=subprocess.DEVNULL, check=True)  # folders into the cache
    ours = Tool("kelvash-cli crc32 (folder)", [cli, "-a", "crc32", rel_tree], ours=True)
    tools = [ours, Tool("kelvash-cli crc32 (one CPU)", ONE_CPU + [cli, "-a", "crc32", rel_tree]),
             Tool("rhash crc32 -r", ["rhash", "--simple", "--crc32", "-r", rel_tree])]
    for r in range(rounds):
        print("Empty files, round %d of %d..." % (r + 1, rounds), flush=True)
        shift = r % len(tools)
        for t in tools[shift:] + tools[:shift]:
            t.run(work)
            if t.times and len(t.output.splitlines()) != count:
                t.discard("printed %d lines for %d files" % (len(t.output.splitlines()), count))
    print()
    print("Empty files: %d in folders of 1000; files/s, median" % count)
    print()
    print("  %-28s %9s %9s  %s" % ("empty files crc32", "wall", "cpu", "range"))
    print("\n".join(tool_lines(tools, count, 28)))
    vs_one_cpu = Comparison(ours, [tools[1]], count, TARGET_EMPTY)
    print(vs_one_cpu.line("ours on one CPU (one file at a time)"))
    print(Comparison(ours, [tools[2]], count, 0).info_line("rhash"))
    return [("empty files crc32 / one CPU", vs_one_cpu)]


def main():
    args = parse_args()
    work = Path(args.work).resolve()
    work.mkdir(parents=True, exist_ok=True)
    cli = str(Path(args.cli).resolve())
    harness = str(Path(args.harness).resolve())
    only = [a for a in args.only.split(",") if a]
    algorithms = [a for a in ALGORITHMS if not only or a[0] in only]
    started = time.monotonic()

    print("Kelvash digest speed")
    for line in machine_lines(cli):
        print(line)

    size = args.size_mib << 20
    big = make_big_file(work, size)
    if args.ceiling_block:
        ceiling_block, how = args.ceiling_block, "as asked"
    else:
        seen = cli_read_block(cli, work)
        ceiling_block, how = ((seen, "the size kelvash-cli's CRC-32 reads, seen by strace")
                              if seen else (32768, "kelvash-cli's reads not seen: assumed"))
    print("Ceiling: read() in blocks of %d KiB (%s)" % (ceiling_block // 1024, how))
    print("Warming %s (dropped from the cache and read back)..." % big.name, flush=True)
    settle_in_cache(big)

    results = [(alg, shown, digits,
                tools_for(alg, cli, harness, big, args.peer_block, ceiling_block))
               for alg, shown, digits in algorithms]
    for r in range(args.rounds):
        print("Round %d of %d..." % (r + 1, args.rounds), flush=True)
        for alg, shown, digits, tools in results:
            shift = r % len(tools)
            for t in tools[shift:] + tools[:shift]:
                t.run(work)
            if r == 0:
                mark_mismatches(tools, digits)
    summary = report_large(results, size)
    summary += [] if args.no_sparse else run_sparse(args, cli, work, args.rounds)
    small = [] if args.no_small else run_small(args, cli, work, args.rounds)
    small += [] if args.no_empty else run_empty(args, cli, work, args.rounds)
    report_summary(summary + small, {shown: "files/s" for shown, _ in small})
    print()
    print("Harness peers (Crypto++, zlib, isa-l) read %d KiB blocks. Load at the end: %s."
          % (args.peer_block // 1024, load_text()))
    print("Took %.0f s." % (time.monotonic() - started))


if __name__ == "__main__":
    sys.exit(main())
