#!/usr/bin/env python3
"""Checks that every CMake package configuration the build found comes from a Debian package
that scripts/install-deps.sh installs, directly or as one of its dependencies.

A package installed by hand on a developer's machine hides a missing install step: the build
works there and fails on a fresh machine. Run after configuring:

    scripts/check-deps.py [BUILD_DIR]
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def named_packages():
    """The packages listed in the install script's packages=( ... ) array."""
    text = open(os.path.join(ROOT, "scripts", "install-deps.sh"), encoding="utf-8").read()
    match = re.search(r"packages=\((.*?)\)", text, re.S)
    if not match:
        sys.exit("check-deps: no packages=( ... ) list in scripts/install-deps.sh")
    body = "\n".join(line.split("#", 1)[0] for line in match.group(1).splitlines())
    return set(body.split())


def installed_packages():
    """name -> (depends of every kind that installs it, provided names) of installed packages."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${Status}\t${Depends}, ${Pre-Depends}\t${Provides}\n"],
        capture_output=True, text=True, check=True).stdout
    packages = {}
    for line in out.splitlines():
        name, status, depends, provides = (line.split("\t") + ["", "", ""])[:4]
        if "install ok installed" not in status:
            continue
        alternatives = []
        for clause in depends.split(","):
            names = [re.sub(r"[\s(].*$", "", a.strip()).split(":")[0] for a in clause.split("|")]
            names = [n for n in names if n]
            if names:
                alternatives.append(names)
        provided = [re.sub(r"[\s(].*$", "", p.strip()) for p in provides.split(",") if p.strip()]
        packages[name] = (alternatives, provided)
    return packages


def closure(roots, packages):
    """Every installed package reachable from roots through Depends and Pre-Depends."""
    providers = {}
    for name, (_, provided) in packages.items():
        for p in provided:
            providers.setdefault(p, []).append(name)
    seen, stack = set(), list(roots)
    while stack:
        name = stack.pop()
        candidates = [name] if name in packages else providers.get(name, [])
        for c in candidates:
            if c in seen:
                continue
            seen.add(c)
            for alternatives in packages[c][0]:
                stack.extend(alternatives)
    return seen


def package_config_dirs(build_dir):
    """The <Package>_DIR entries of the CMake cache that point at a package configuration."""
    dirs = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"^([A-Za-z0-9_.+-]+)_DIR:PATH=(.*)$", line.strip())
            if not match or match.group(1).endswith("_INCLUDE"):
                continue
            path = match.group(2)
            if not os.path.isdir(path) or path.startswith(os.path.abspath(build_dir)):
                continue
            configs = [f for f in os.listdir(path)
                       if f.endswith("Config.cmake") or f.endswith("-config.cmake")]
            if configs:
                dirs[match.group(1)] = os.path.join(path, sorted(configs)[0])
    return dirs


def owner(path):
    result = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True, text=True)
    if result.returncode != 0:
        result = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return [p.strip().split(":")[0] for p in result.stdout.split(":", 1)[0].split(",")]


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    packages = installed_packages()
    named = named_packages()
    missing_named = sorted(n for n in named if n not in packages)
    if missing_named:
        print("check-deps: named in install-deps.sh but not installed: " + " ".join(missing_named))
        return 1
    covered = closure(named, packages)
    failures = []
    found = package_config_dirs(build_dir)
    for name, config in sorted(found.items()):
        owners = owner(config)
        if owners is None:
            failures.append(f"{name}: {config} belongs to no Debian package")
        elif not any(o in covered for o in owners):
            failures.append(f"{name}: {config} comes from {', '.join(owners)}, which "
                            "scripts/install-deps.sh neither names nor pulls in")
    for f in failures:
        print("check-deps: " + f)
    if failures:
        return 1
    print(f"check-deps: {len(found)} CMake package configurations, all installed by install-deps.sh")
    return 0


if __name__ == "__main__":
    sys.exit(main())
