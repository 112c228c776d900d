#!/usr/bin/env python3
"""clang-tidy over the project's sources, remembering which were clean.

Usage: tidy-sources.py ROOT BUILD [--all] [--jobs N] [--budget SECONDS]
                       [--commits N]

Run by scripts/check-sources.sh. The sources are those of BUILD's
compile_commands.json that lie in ROOT's src/, tests/ and bench/. A source
found clean is recorded in the cache folder (VELKRIN_DEPS_CACHE, else
~/.cache/velkrin-launcher, then tidy/) under a key made of its preprocessed
text, its compile command, .clang-tidy and clang-tidy's version, with ROOT
and BUILD replaced by placeholders so that another clone of the same commit
finds it; a source whose key is recorded is not tidied again.

Of the sources not recorded, every one changed in the last N commits
(--commits, 1) or in the work tree is tidied; the others as long as the
time budget (--budget, 120 s from the start) lasts, and the rest is left
for later runs, which the output says. --all tidies every source not
recorded. The exit status is 1 when clang-tidy found anything.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import time

SOURCE_FOLDERS = ("src/", "tests/", "bench/")


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("build")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--budget", type=float, default=120)
    parser.add_argument("--commits", type=int, default=1)
    return parser.parse_args()


def cache_folder():
    base = os.environ.get("VELKRIN_DEPS_CACHE")
    if not base:
        xdg = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        base = os.path.join(xdg, "velkrin-launcher")
    folder = os.path.join(base, "tidy")
    os.makedirs(folder, exist_ok=True)
    return folder


def project_sources(root, build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as db:
        entries = json.load(db)
    sources = {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(path, root)
        if relative.startswith(SOURCE_FOLDERS):
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            sources[relative] = (entry["directory"], arguments)
    return dict(sorted(sources.items()))


def preprocessor_arguments(arguments):
    """The compile command, printing the preprocessed text instead."""
    out = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument != "-c":
            out.append(argument)
    return out + ["-E", "-P"]


def normalised(text, root, build):
    return text.replace(build, "<build>").replace(root, "<root>")


def source_key(root, build, directory, arguments, common):
    preprocessed = subprocess.run(
        preprocessor_arguments(arguments), cwd=directory, capture_output=True, text=True, errors="replace", check=False
    )
    if preprocessed.returncode != 0:
        return None  # not recorded: clang-tidy will say what is wrong
    digest = hashlib.sha256(common)
    digest.update(normalised("\0".join(preprocessor_arguments(arguments)), root, build).encode())
    digest.update(b"\0")
    digest.update(normalised(preprocessed.stdout, root, build).encode())
    return digest.hexdigest()


def changed_sources(root, commits):
    """Sources (and the sources beside changed headers) changed lately."""
    names = set()
    for command in (
        ["git", "diff", "--name-only", f"HEAD~{commits}"],
        ["git", "ls-files", "--others", "--exclude-standard"],
    ):
        result = subprocess.run(command, cwd=root, capture_output=True, text=True, check=False)
        if result.returncode != 0 and command[1] == "diff":
            # A clone with fewer commits than that: everything it has.
            result = subprocess.run(["git", "ls-files"], cwd=root, capture_output=True, text=True, check=False)
        names.update(result.stdout.split())
    changed = set()
    for name in names:
        stem, extension = os.path.splitext(name)
        if extension == ".cpp":
            changed.add(name)
        elif extension == ".h":
            changed.add(stem + ".cpp")
    return changed


def tidy(root, build, source):
    result = subprocess.run(
        ["clang-tidy", "-p", build, "--quiet", os.path.join(root, source)],
        cwd=root,
        capture_output=True,
        text=True,
        errors="replace",
        check=False,
    )
    # "N warnings generated." counts those left out (other people's
    # headers); the findings are on the standard output.
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        lines += [line for line in result.stderr.splitlines() if not line.endswith(" warnings generated.")]
    report = "\n".join(line for line in lines if line.strip())
    return result.returncode == 0 and not report, report


def main():
    arguments = parse_arguments()
    root = os.path.realpath(arguments.root)
    build = os.path.realpath(arguments.build)
    started = time.monotonic()
    cache = cache_folder()

    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as config:
        common = version + b"\0" + config.read() + b"\0"

    sources = project_sources(root, build)
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        keys = dict(
            zip(
                sources,
                pool.map(lambda s: source_key(root, build, sources[s][0], sources[s][1], common), sources),
            )
        )
    pending = [s for s in sources if not (keys[s] and os.path.exists(os.path.join(cache, keys[s])))]
    changed = changed_sources(root, arguments.commits)
    must = [s for s in pending if arguments.all or s in changed]
    may = [s for s in pending if s not in must]
    print(
        f"clang-tidy: {len(sources)} sources, {len(sources) - len(pending)} recorded clean, "
        f"{len(must)} to tidy, {len(may)} more as time allows ({arguments.budget:.0f} s)",
        flush=True,
    )

    findings = 0
    tidied = 0
    left = 0

    def run(source, optional):
        if optional and time.monotonic() - started > arguments.budget:
            return source, None, ""
        clean, report = tidy(root, build, source)
        # Recorded only if it did not change while clang-tidy read it.
        if clean and keys[source] != source_key(root, build, *sources[source], common):
            keys[source] = None
        return source, clean, report

    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        jobs = [pool.submit(run, s, False) for s in must] + [pool.submit(run, s, True) for s in may]
        for job in concurrent.futures.as_completed(jobs):
            source, clean, report = job.result()
            if clean is None:
                left += 1
                continue
            tidied += 1
            if clean:
                if keys[source]:
                    open(os.path.join(cache, keys[source]), "wb").close()
            else:
                findings += 1
                print(f"clang-tidy: {source}:\n{report}", flush=True)

    print(
        f"clang-tidy: tidied {tidied} in {time.monotonic() - started:.0f} s, "
        f"{findings} with findings, {left} left for later runs (--all tidies them)"
    )
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
