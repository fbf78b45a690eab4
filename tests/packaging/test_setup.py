#!/usr/bin/python3
"""scripts/setup against a pretend Debian system (fakedebian.py): what it
records, what it prints and what it removes, without installing anything.

The script runs with a PATH that holds only the fakes and a few real tools
(no real apt-get, dpkg or sudo), so nothing here can touch the machine's
packages, even as root.

    test_setup.py <source dir>
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
SETUP = os.path.join(SOURCE, "scripts", "setup")
FAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fakedebian.py")
FAKED = ["apt-get", "apt-cache", "apt-config", "dpkg", "dpkg-query", "id", "fc-list"]
REAL = ["awk", "bash", "cat", "dirname", "find", "grep", "head", "mkdir", "mktemp", "realpath", "rm",
        "sed", "sort", "tr"]


class SetupTest(unittest.TestCase):
    def setUp(self):
        self.world = tempfile.mkdtemp(prefix="parlino-setup-test.")
        self.addCleanup(shutil.rmtree, self.world)
        for folder in ("bin", "tools", "lists", "archives", "home", "roothome"):
            os.mkdir(os.path.join(self.world, folder))
        for tool in FAKED:
            os.symlink(FAKE, os.path.join(self.world, "bin", tool))
        for tool in REAL:
            os.symlink(shutil.which(tool), os.path.join(self.world, "tools", tool))
        open(os.path.join(self.world, "lists", "deb.debian.org_dists_bookworm_main_binary-amd64_Packages"),
             "w").close()
        self.home = os.path.join(self.world, "home")
        self.record = os.path.join(self.home, ".local", "state", "parlino-setup", "installed")

        # The machine: a base system, one program of the user's, and every
        # package of the run purpose available, two of them already there and
        # one removed earlier with its configuration files left.
        self.wanted = self.setup("--list", "run").stdout.split()
        db = {
            "libc6": {"status": "installed", "ma_same": True},
            "bash": {"status": "installed", "essential": True, "depends": ["libc6"]},
            "apt": {"status": "installed", "apt_essential": True, "depends": ["libc6"]},
            "init": {"status": "installed", "protected": True, "depends": ["libc6"]},
            "editor": {"status": "installed", "depends": ["libc6"]},
            "libqt": {"status": "not-installed", "ma_same": True, "depends": ["libc6"]},
            "libtool-helper": {"status": "not-installed", "depends": ["libc6"]},
        }
        for name in self.wanted:
            db[name] = {"status": "not-installed", "depends": ["libqt"]}
        db[self.wanted[0]]["depends"].append("libtool-helper")
        db[self.wanted[1]] = {"status": "installed", "depends": ["libc6"]}
        db[self.wanted[2]]["status"] = "config-files"
        for pkg in db.values():
            pkg.setdefault("arch", "amd64")
        self.write_db(db)
        self.before = self.db()

    # The world.

    def db(self):
        with open(os.path.join(self.world, "db.json"), encoding="utf-8") as f:
            return json.load(f)

    def write_db(self, db):
        with open(os.path.join(self.world, "db.json"), "w", encoding="utf-8") as f:
            json.dump(db, f)

    def calls(self, tool="apt-get"):
        path = os.path.join(self.world, "calls.jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [c for c in map(json.loads, f) if c["tool"] == tool]

    def changing_calls(self):
        return [c for c in self.calls() if not {"-s", "--print-uris"} & set(c["args"])]

    def with_sudo(self):
        os.symlink(FAKE, os.path.join(self.world, "bin", "sudo"))

    def write_record(self, text):
        os.makedirs(os.path.dirname(self.record), exist_ok=True)
        with open(self.record, "w", encoding="utf-8") as f:
            f.write(text)

    def read_record(self):
        with open(self.record, encoding="utf-8") as f:
            return sorted(f.read().splitlines())

    def setup(self, *args, uid=1000, home=None, env=None):
        environment = {
            "PATH": os.path.join(self.world, "bin") + ":" + os.path.join(self.world, "tools"),
            "HOME": home or self.home,
            "FAKE_UID": str(uid),
            "LANG": "C.UTF-8",
        }
        environment.update(env or {})
        return subprocess.run([os.path.join(self.world, "tools", "bash"), SETUP, *args],
                              env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=60, check=False)

    def installed_names(self):
        return sorted(n for n, p in self.db().items() if p["status"] == "installed")

    # Installing.

    def test_install_records_every_package_it_adds(self):
        self.with_sudo()
        result = self.setup("run")
        self.assertEqual(result.returncode, 0, result.stderr)
        added = sorted(n for n in self.installed_names() if self.before[n]["status"] != "installed")
        self.assertIn("libqt", added)
        self.assertIn("libtool-helper", added)
        # What was there is not setup's; what had configuration files left
        # is marked so that removing it leaves them.
        self.assertEqual(self.read_record(),
                         sorted(n + " kept" if self.before[n]["status"] == "config-files" else n
                                for n in added))
        self.assertNotIn(self.wanted[1], " ".join(self.read_record()))
        self.assertIn(f"installed {len(added)} packages", result.stdout)
        # Through sudo, with debconf's front end passed on and no package
        # kept in apt's cache.
        install = self.changing_calls()[0]
        self.assertEqual(install["args"][0], "install")
        self.assertEqual(install["DEBIAN_FRONTEND"], "noninteractive")
        self.assertIn("APT::Keep-Downloaded-Packages=false", install["args"])
        self.assertEqual(self.calls("sudo")[0]["args"][0], "apt-get")

    def test_root_command_runs_setup_and_records_for_the_user(self):
        result = self.setup("run")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.changing_calls(), [])
        lines = result.stderr.splitlines()
        at = next(i for i, line in enumerate(lines) if "As root" in line)
        command = shlex.split(lines[at + 1])
        self.assertEqual(command[1:], [SETUP, "run"])
        self.assertEqual(self.read_record(), [])
        # Run as root, with root's own home: the record is the user's.
        name, _, value = command[0].partition("=")
        self.assertEqual(name, "XDG_STATE_HOME")
        result = self.setup(*command[2:], uid=0, home=os.path.join(self.world, "roothome"),
                            env={name: value})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("libqt", self.read_record())
        self.assertEqual(self.calls()[-1]["DEBIAN_FRONTEND"], "noninteractive")
        result = self.setup("--installed")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("libqt", result.stdout.split())

    def test_lock_held_by_another_program_is_one_line(self):
        self.with_sudo()
        open(os.path.join(self.world, "locked"), "w").close()
        result = self.setup("run")
        self.assertNotEqual(result.returncode, 0)
        self.assertNotIn("E: ", result.stderr)
        self.assertEqual([line for line in result.stderr.splitlines() if "another program" in line],
                         ["scripts/setup: another program is installing or removing packages "
                          "(process 4242 (apt-get)); run this again when it has finished"])
        self.assertFalse(os.path.exists(self.record))

    def test_other_apt_errors_are_shown(self):
        self.with_sudo()
        db = self.db()
        del db[self.wanted[3]]
        self.write_db(db)
        result = self.setup("run")
        self.assertEqual(result.returncode, 100)
        self.assertIn(f"E: Unable to locate package {self.wanted[3]}", result.stderr)

    # What setup installed.

    def test_installed_without_record_refuses(self):
        result = self.setup("--installed")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertIn("no package that setup installed here is installed", result.stderr)

    def test_installed_prints_only_installed_package_names(self):
        self.write_record("--purge\nlibqt extra words\nEvil\nx\n$(reboot)\nbash\ninit\nghost\n"
                          f"{self.wanted[1]}\n{self.wanted[3]}\nlibc6:amd64\n")
        result = self.setup("--installed")
        self.assertEqual(result.returncode, 0, result.stderr)
        # Not installed (wanted[3], ghost), essential or protected (bash,
        # init) and lines that are no package name are left out.
        self.assertEqual(result.stdout.split(), sorted([self.wanted[1], "libc6"]))
        self.assertIn("5 lines name no package", result.stderr)

    # Removing.

    def test_remove_takes_back_exactly_what_setup_added(self):
        self.with_sudo()
        self.assertEqual(self.setup("run").returncode, 0)
        for name in ("libqt", self.wanted[0], "bash"):
            with open(os.path.join(self.world, "archives", f"{name}_1.0_amd64.deb"), "w"):
                pass
        result = self.setup("--remove")
        self.assertEqual(result.returncode, 0, result.stderr)
        after = self.db()
        self.assertEqual(self.installed_names(),
                         sorted(n for n, p in self.before.items() if p["status"] == "installed"))
        # Purged, except the package whose configuration files were there
        # before.
        for name, pkg in self.before.items():
            self.assertEqual(after[name]["status"], pkg["status"], name)
        self.assertFalse(os.path.exists(self.record))
        self.assertEqual(sorted(os.listdir(os.path.join(self.world, "archives"))), ["bash_1.0_amd64.deb"])
        for call in self.changing_calls():
            self.assertTrue(all(not a.startswith("-") or a in ("-y", "-q", "--no-install-recommends", "--", "-o")
                                for a in call["args"]), call)

    def test_remove_keeps_what_later_packages_need(self):
        self.with_sudo()
        self.assertEqual(self.setup("run").returncode, 0)
        db = self.db()
        db["userapp"] = {"arch": "amd64", "status": "installed", "depends": ["libqt"]}
        self.write_db(db)
        result = self.setup("--remove")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("keeping those that userapp need", result.stdout)
        self.assertEqual(self.installed_names(),
                         sorted(["libc6", "bash", "apt", "init", "editor", "userapp", "libqt",
                                 self.wanted[1]]))
        self.assertEqual(self.read_record(), ["libqt"])

    def test_remove_of_a_damaged_record_removes_nothing_else(self):
        self.with_sudo()
        self.write_record(f"--purge\nlibc6\napt\n{self.wanted[1]}\n")
        result = self.setup("--remove")
        self.assertEqual(result.returncode, 0, result.stderr)
        # libc6 stays, since bash and the user's editor need it, and apt,
        # which apt removes only when told in words.
        self.assertEqual(self.installed_names(), ["apt", "bash", "editor", "init", "libc6"])
        self.assertIn("keeping apt, which apt counts as essential", result.stdout)
        removed = [c["args"] for c in self.changing_calls()]
        self.assertEqual(removed[0][removed[0].index("--") + 1:], [self.wanted[1]])

    def test_remove_without_record_refuses(self):
        self.with_sudo()
        result = self.setup("--remove")
        self.assertEqual(result.returncode, 1)
        self.assertIn("nothing removed", result.stderr)
        self.assertEqual(self.calls(), [])

    def test_remove_without_root_prints_the_root_command(self):
        self.write_record("libqt\n")
        db = self.db()
        db["libqt"]["status"] = "installed"
        self.write_db(db)
        result = self.setup("--remove")
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.splitlines()
        at = next(i for i, line in enumerate(lines) if "As root" in line)
        self.assertEqual(shlex.split(lines[at + 1])[1:], [SETUP, "--remove"])
        self.assertEqual(self.changing_calls(), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
