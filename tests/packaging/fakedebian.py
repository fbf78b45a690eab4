#!/usr/bin/python3
"""A pretend Debian system for scripts/setup's tests.

Installed under the names of the tools setup calls (apt-get, apt-cache,
apt-config, dpkg, dpkg-query, id, sudo, fc-list); which one runs is told by
the name it was started under. The package database is world/db.json next to
the bin/ folder holding the links: each package has an architecture, a dpkg
status, essential and protected flags (dpkg's), whether apt counts it as
essential, a size and what it depends on.
Every apt-get and sudo call is appended to world/calls.jsonl.
"""

import json
import os
import sys

BIN = os.path.dirname(os.path.abspath(sys.argv[0]))
WORLD = os.path.dirname(BIN)
DB = os.path.join(WORLD, "db.json")
NATIVE = "amd64"


def load():
    with open(DB, encoding="utf-8") as f:
        return json.load(f)


def save(db):
    with open(DB, "w", encoding="utf-8") as f:
        json.dump(db, f, indent=1)


def log(entry):
    with open(os.path.join(WORLD, "calls.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def installed(db, name):
    return db[name]["status"] == "installed"


def closure(db, names):
    """The packages names need, themselves included."""
    seen, todo = [], list(names)
    while todo:
        name = todo.pop(0)
        if name in seen:
            continue
        seen.append(name)
        todo.extend(db[name].get("depends", []))
    return seen


def dependents(db, names):
    """names and every installed package that needs one of them."""
    gone = set(names)
    changed = True
    while changed:
        changed = False
        for name, pkg in db.items():
            if name not in gone and installed(db, name) and gone & set(pkg.get("depends", [])):
                gone.add(name)
                changed = True
    return sorted(gone)


def dpkg_query(args):
    fmt = None
    names = []
    rest = list(args)
    while rest:
        arg = rest.pop(0)
        if arg == "-W":
            continue
        if arg.startswith("-f="):
            fmt = arg[3:]
        elif arg == "--":
            names.extend(rest)
            break
        else:
            names.append(arg)
    db = load()
    rows, status = [], 0
    if names:
        for pattern in names:
            name, _, arch = pattern.partition(":")
            found = [n for n in db if n == name and (not arch or db[n]["arch"] == arch)]
            if not found:
                print(f"dpkg-query: no packages found matching {pattern}", file=sys.stderr)
                status = 1
            rows.extend(found)
    else:
        rows = [n for n in db if db[n]["status"] != "not-installed"]
    for name in rows:
        pkg = db[name]
        fields = {
            "Package": name,
            "Architecture": pkg["arch"],
            "binary:Package": f"{name}:{pkg['arch']}" if pkg.get("ma_same") else name,
            "db:Status-Status": pkg["status"],
            "Essential": "yes" if pkg.get("essential") else "no",
            "Protected": "yes" if pkg.get("protected") else "no",
            "Installed-Size": str(pkg.get("size", 100)),
        }
        out = fmt.replace("\\n", "\n").replace("\\t", "\t")
        for key, value in fields.items():
            out = out.replace("${" + key + "}", value)
        sys.stdout.write(out)
    return status


def apt_get(args):
    log({"tool": "apt-get", "args": args, "DEBIAN_FRONTEND": os.environ.get("DEBIAN_FRONTEND")})
    simulate = "-s" in args or "--print-uris" in args
    command = next(a for a in args if not a.startswith("-") and "=" not in a and a not in ("-o",))
    names = args[args.index("--") + 1:] if "--" in args else [
        a for a in args[args.index(command) + 1:] if not a.startswith("-")]
    if not simulate and os.path.exists(os.path.join(WORLD, "locked")):
        lock = "/var/lib/apt/lists/lock" if command == "update" else "/var/lib/dpkg/lock-frontend"
        print(f"E: Could not get lock {lock}. It is held by process 4242 (apt-get)", file=sys.stderr)
        print(f"E: Unable to acquire the dpkg frontend lock ({lock}), is another process using it?",
              file=sys.stderr)
        return 100
    db = load()
    if command == "update":
        open(os.path.join(WORLD, "lists", "deb.debian.org_dists_bookworm_main_binary-amd64_Packages"),
             "w").close()
        return 0
    for name in names:
        if name not in db:
            print(f"E: Unable to locate package {name}", file=sys.stderr)
            return 100
    if command == "install":
        new = [n for n in closure(db, names) if not installed(db, n)]
        if simulate:
            size = sum(db[n].get("size", 100) for n in new)
            print(f"0 upgraded, {len(new)} newly installed, 0 to remove and 0 not upgraded.")
            print(f"Need to get {size // 2} kB of archives.")
            print(f"After this operation, {size} kB of additional disk space will be used.")
            return 0
        for name in new:
            db[name]["status"] = "installed"
        save(db)
        print(f"{len(new)} newly installed")
        return 0
    if command in ("remove", "purge"):
        gone = [n for n in dependents(db, names) if db[n]["status"] != "not-installed"]
        if simulate:
            vital = [n for n in gone if db[n].get("apt_essential")]
            if vital:
                print("WARNING: The following essential packages will be removed.")
                print("This should NOT be done unless you know exactly what you are doing!")
                print("  " + " ".join(vital))
            for name in gone:
                if installed(db, name):
                    print(f"Remv {name} [1.0]")
            return 0
        if any(db[n].get("apt_essential") for n in gone):
            print("E: You are about to do something potentially harmful.", file=sys.stderr)
            return 100
        for name in gone:
            if command == "purge":
                db[name]["status"] = "not-installed"
            elif installed(db, name):
                db[name]["status"] = "config-files" if db[name].get("conffiles", True) else "not-installed"
        save(db)
        return 0
    print(f"E: fake apt-get does not know {args}", file=sys.stderr)
    return 100


def apt_cache(args):
    names = args[args.index("--") + 1:]
    db = load()
    for name in closure(db, [n for n in names if installed(db, n)]):
        if installed(db, name):
            print(name)
            for dep in db[name].get("depends", []):
                print(f"  Depends: {dep}")
    return 0


def apt_config(args):
    # apt-config shell VAR KEY
    folders = {"Dir::State::lists/d": "lists", "Dir::Cache::archives/d": "archives"}
    print(f"{args[1]}='{os.path.join(WORLD, folders[args[2]])}'")
    return 0


def sudo(args):
    # Like sudo with env_reset: only PATH is kept, VAR=value words are set.
    env = {"PATH": os.environ["PATH"], "HOME": "/root"}
    while args and "=" in args[0] and not args[0].startswith("-"):
        key, _, value = args.pop(0).partition("=")
        env[key] = value
    log({"tool": "sudo", "args": args})
    os.execve(os.path.join(BIN, args[0]) if os.path.exists(os.path.join(BIN, args[0]))
              else os.path.join(WORLD, "tools", args[0]), args, env)


def main():
    tool = os.path.basename(sys.argv[0])
    args = sys.argv[1:]
    if tool == "id":
        print(os.environ.get("FAKE_UID", "1000"))
        return 0
    if tool == "dpkg":
        print(NATIVE)
        return 0
    if tool == "fc-list":
        print("|".join(["en", "vi", "ru", "el", "hy", "ka", "ar", "fa", "ur", "he", "yi", "hi", "mr",
                        "bn", "gu", "kn", "ta", "te", "th", "lo", "km", "zh-cn", "zh-tw", "ja", "ko"]))
        return 0
    handlers = {"dpkg-query": dpkg_query, "apt-get": apt_get, "apt-cache": apt_cache,
                "apt-config": apt_config, "sudo": sudo}
    return handlers[tool](args)


if __name__ == "__main__":
    sys.exit(main())
