"""Every writer of whole files against every kind of target: links and chains of them, loops, folders,
read-only folders, hard links, a replaced file's rights (mode, owner, ACL), files whose temporary
cannot be renamed over them (a file mounted on its name, another user's file in a sticky folder),
long names (also in UTF-8), FIFOs, devices and the standard output. Each case runs in a child process
(a fork for the Python writers, tvx for the engine files) inside the test's own folder; the child's
standard output is a file of the test's. After the write, the folder holds what it held before
except the file that got the text (and nothing else: no temporary file, no folder made), and no
file is made beside a device or descriptor. Then each write road with each writer while something
happens during the write: the interpreter's end, a full disk, a change of the file's mode or links."""
import concurrent.futures
import ctypes
import errno
import functools
import hashlib
import json
import os
import select
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback

import numpy as np
import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from child_check import child_env
from private_dev import dev_stays, own_dev  # noqa: F401 (fixtures used by every test)
from vevo_check import INF, pass_dense, quiet_solver

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
SAMPLES = os.path.join(ROOT, "samples")
QUIET = ["-c=(no)", "-log_file_enable=false"]


# Every case runs with a /dev of its own: a write by name to /dev/stdout or /dev/null that went wrong
# changes that folder, never the machine's (private_dev.py, whose fixtures check both after each).

# ---- writers -------------------------------------------------------------------------------------
# Each writer writes one file, whose name it chooses (`name(stem)`), from the argument it is given
# (`argument(path)`), and says whether it wrote it. Python writers run in a forked child; tvx writers
# are tvx runs in the case folder.

_CHILD_MANAGER = []


def _manager():
    # The child's manager lives until the child ends.
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "witness_interpreter_use": "true"})
    _CHILD_MANAGER.append(m)
    return m


def _save_config(path):
    return _manager().save_config_file(path, False)


def _save_storage(path):
    _manager()
    storage = tx.cnf_storage()
    storage.add_clause(tx.int_vector([1, -2]))
    # The writer adds the extension to a file's name (not to a device's or a descriptor's).
    return storage.save_to_file(path[:-len(".cnf")] if path.endswith(".cnf") else path, tx.input_sat_format.cnf,
                                None)


def _save_model(path):
    from hb_encoder import Model
    model = Model(_manager(), "m")
    x = model.create_variables("x", i=2)
    model.add_constraint(x[0] | ~x[1])
    assert model.build_cnf()
    return model.save_to_file(path)


def _write_linear_model(path):
    _manager()
    h = quiet_solver()
    assert pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1) == \
        vevo.VevoStatus.kOk
    return h.writeModel(path) != vevo.VevoStatus.kError


class PythonWriter:
    def __init__(self, label, write, suffix, piece):
        self.label, self.write, self.suffix, self.piece = label, write, suffix, piece
        self.any_name = label in ("save_config_file", "cnf_storage.save_to_file", "Model.save_to_file")

    def name(self, stem):
        return stem + self.suffix

    def argument(self, path):
        return path

    def run(self, folder, argument, out, prepare):
        return _forked(folder, out, prepare, lambda: self.write(argument))


class TvxWriter:
    def __init__(self, label, args, name, piece, fixed=False):
        self.label, self.args, self._name, self.piece, self.fixed = label, args, name, piece, fixed
        self.any_name = label == "vevo.write_solution_file"

    def name(self, stem):
        return self._name if self.fixed else self._name.replace("*", stem)

    def argument(self, path):
        if self.label != "vevo.write_solution_file":
            return path
        # The solution file's name is the model's name, "_" and the parameter's file name: the
        # parameter for a target production_<x> is <x>, in the same folder.
        folder, own = os.path.split(path)
        return os.path.join(folder, own[len("production_"):]) if own.startswith("production_") else path

    def run(self, folder, argument, out, prepare):
        args = [TVX] + QUIET + [a.replace("{}", argument) for a in self.args]
        done = subprocess.run(args, cwd=folder, stdout=out, stderr=subprocess.STDOUT, timeout=60,
                              preexec_fn=prepare)
        assert done.returncode in (30, 101), done.returncode
        return done.returncode == 30


WRITERS = [
    PythonWriter("save_config_file", _save_config, ".cfg", "algorithm_enable"),
    PythonWriter("cnf_storage.save_to_file", _save_storage, ".cnf", "p cnf 2 1"),
    PythonWriter("Model.save_to_file", _save_model, ".cnf", "p cnf"),
    PythonWriter("LinearSolver.writeModel", _write_linear_model, ".lp", "File written by HiGHS"),
    TvxWriter("vevo.write_model_file", ["-lp=" + os.path.join(SAMPLES, "production.lp"),
                                        "-vevo.algorithm_enable=true", "-vevo.write_model_file={}"],
              "*.lp", "File written by HiGHS"),
    TvxWriter("vevo.write_solution_file", ["-lp=" + os.path.join(SAMPLES, "production.lp"),
                                           "-vevo.algorithm_enable=true", "-vevo.write_solution_file={}"],
              "production_*.txt", "Model status\nOptimal"),
    TvxWriter("zavi_result.w", ["-cnf=" + os.path.join(SAMPLES, "small.wcnf"), "-zavi.algorithm_enable=true",
                                "-zavi.witness_in_result_file=true"], "zavi_result.w", "s OPTIMUM_FOUND",
              fixed=True),
]


# ---- child processes -----------------------------------------------------------------------------

_FILE_OVERRIDES = (1, 2, 3)  # CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER
_CHOWN = 0  # CAP_CHOWN


def _without_file_override(also=()):
    """Gives up (for this process and what it runs) the capabilities with which root ignores file
    permissions, so that a read-only folder is one for root too (and `also`, e.g. the one to give
    files away)."""
    if os.geteuid() != 0:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    caps = _FILE_OVERRIDES + tuple(also)
    for cap in caps:
        libc.prctl(24, cap, 0, 0, 0)  # PR_CAPBSET_DROP

    class Header(ctypes.Structure):
        _fields_ = [("version", ctypes.c_uint32), ("pid", ctypes.c_int)]

    class Data(ctypes.Structure):
        _fields_ = [("effective", ctypes.c_uint32), ("permitted", ctypes.c_uint32),
                    ("inheritable", ctypes.c_uint32)]

    header = Header(0x20080522, 0)
    data = (Data * 2)()
    if libc.capget(ctypes.byref(header), data) == 0:
        mask = ~sum(1 << cap for cap in caps) & 0xFFFFFFFF
        data[0].effective &= mask
        data[0].permitted &= mask
        libc.capset(ctypes.byref(header), data)


_LIBC = ctypes.CDLL(None)


@functools.lru_cache(maxsize=None)
def _read_only_folders_hold():
    """Whether a read-only folder is one for the children: always for a user, for root when the
    overriding capabilities can be given up for good (also for the programs a child runs)."""
    if os.geteuid() != 0:
        return True
    pid = os.fork()
    if pid == 0:
        _without_file_override((_CHOWN,))
        caps = _FILE_OVERRIDES + (_CHOWN,)
        os._exit(0 if all(_LIBC.prctl(23, cap, 0, 0, 0) == 0 for cap in caps) else 1)  # PR_CAPBSET_READ
    return os.waitpid(pid, 0)[1] == 0


_CLONE_NEWNS, _MS_BIND, _MS_REC, _MS_PRIVATE = 0x00020000, 4096, 16384, 1 << 18


def _bind_mount(source, target):
    """In a mount namespace of this process's own, mounts the file `source` on `target`; the errno
    of the failure, or 0."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(_CLONE_NEWNS) != 0 or libc.mount(None, b"/", None, _MS_REC | _MS_PRIVATE, None) != 0 or \
            libc.mount(os.fsencode(source), os.fsencode(target), None, _MS_BIND, None) != 0:
        return ctypes.get_errno()
    return 0


def _bind_mounts_hold(folder):
    """Whether a child may mount a file on another here (root, with mounts permitted)."""
    # A probe of this call's own: the workers of a parallel run ask at once.
    fd, probe = tempfile.mkstemp(prefix="probe", dir=folder)
    os.close(fd)
    pid = os.fork()
    if pid == 0:
        os._exit(1 if _bind_mount(probe, probe) else 0)
    held = os.waitpid(pid, 0)[1] == 0
    os.unlink(probe)
    return held


def _forked(folder, out, prepare, write):
    """Runs write() in a child in `folder` whose standard output is `out`; its result."""
    # Nothing buffered before the fork is written twice.
    _LIBC.fflush(None)
    pid = os.fork()
    if pid == 0:
        code = 2
        try:
            os.dup2(out.fileno(), 1)
            os.dup2(out.fileno(), 2)
            os.chdir(folder)
            if prepare is not None:
                prepare()
            code = 0 if write() else 1
            _LIBC.fflush(None)
            os.write(1, b"\nAFTER THE WRITE\n")
        except BaseException:
            os.write(1, traceback.format_exc().encode())
        finally:
            _LIBC.fflush(None)
            os._exit(code)
    deadline = time.monotonic() + 60
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            pytest.fail("the writer did not return")
        time.sleep(0.01)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) in (0, 1), open(out.name).read()[-3000:]
    return os.WEXITSTATUS(status) == 0


# ---- targets -------------------------------------------------------------------------------------
# set_up(folder, name) makes the target and gives the path to write; `gets` names the files of the
# folder that get the text (none: the text goes elsewhere), `written` whether the write succeeds.

class Target:
    """`limited`: the child writes without root's file overrides (and without the capabilities in
    `drops`); `mount`: the child mounts the case folder's file `bound` on the target first;
    `long_name`: the target's name fills 255 bytes with (lead, character); `needs`: a check of
    set_up's folder that gives a reason to skip or None."""

    def __init__(self, label, set_up, written, gets=(), limited=False, any_name=False, long_name=None,
                 drops=(), mount=False, needs=None):
        self.label, self.set_up, self.written, self.gets = label, set_up, written, gets
        self.limited, self.any_name, self.long_name = limited, any_name, long_name
        self.drops, self.mount, self.needs = drops, mount, needs

    def prepare(self, path):
        """What the child does before the write (None: nothing)."""
        steps = []
        if self.mount:
            def mount():
                failed = _bind_mount(os.path.join(os.path.dirname(path), "bound"), path)
                assert failed == 0, os.strerror(failed)
            steps.append(mount)
        if self.limited:
            steps.append(lambda: _without_file_override(self.drops))
        return (lambda: [step() for step in steps]) if steps else None


def _old(path, mode=0o644):
    with open(path, "w") as f:
        f.write("old text\n")
    os.chmod(path, mode)


def _new_file(d, n):
    return os.path.join(d, n)


def _mode_0640(d, n):
    _old(os.path.join(d, n), 0o640)
    return os.path.join(d, n)


def _link(d, n):
    os.mkdir(os.path.join(d, "real"))
    _old(os.path.join(d, "real", n))
    os.symlink(os.path.join("real", n), os.path.join(d, n))
    return os.path.join(d, n)


def _chain(d, n):
    _link(d, n)
    os.rename(os.path.join(d, n), os.path.join(d, "hop"))
    os.symlink("hop", os.path.join(d, n))
    return os.path.join(d, n)


def _dangling(d, n):
    os.mkdir(os.path.join(d, "real"))
    os.symlink(os.path.join("real", n), os.path.join(d, n))
    return os.path.join(d, n)


def _dangling_into_missing_folder(d, n):
    os.symlink(os.path.join("gone", "deep", n), os.path.join(d, n))
    return os.path.join(d, n)


def _loop(d, n):
    os.symlink("other", os.path.join(d, n))
    os.symlink(n, os.path.join(d, "other"))
    return os.path.join(d, n)


def _empty_folder(d, n):
    os.mkdir(os.path.join(d, n))
    return os.path.join(d, n)


def _full_folder(d, n):
    os.mkdir(os.path.join(d, n))
    _old(os.path.join(d, n, "keep"))
    return os.path.join(d, n)


def _read_only_folder(d, n):
    os.mkdir(os.path.join(d, "ro"))
    os.chmod(os.path.join(d, "ro"), 0o555)
    return os.path.join(d, "ro", n)


def _read_only_folder_with_file(d, n):
    os.mkdir(os.path.join(d, "ro"))
    _old(os.path.join(d, "ro", n))
    os.chmod(os.path.join(d, "ro"), 0o555)
    return os.path.join(d, "ro", n)


def _hard_link(d, n):
    _old(os.path.join(d, n))
    os.link(os.path.join(d, n), os.path.join(d, "other"))
    return os.path.join(d, n)


# An access ACL as system.posix_acl_access holds it: version 2, then (tag, permissions, id) entries.
_ACL_USER_OBJ, _ACL_USER, _ACL_GROUP_OBJ, _ACL_MASK, _ACL_OTHER = 0x01, 0x02, 0x04, 0x10, 0x20
_NO_ID = 0xFFFFFFFF
_RIGHTS_ATTRIBUTES = ("system.posix_acl_access",)


def _acl(*entries):
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries)


def _acl_file(d, n):
    """A 0640 file whose ACL gives one other user read-write and the owning group nothing (its mode
    shows the ACL's mask: 0660)."""
    _old(os.path.join(d, n), 0o640)
    os.setxattr(os.path.join(d, n), "system.posix_acl_access",
                _acl((_ACL_USER_OBJ, 6, _NO_ID), (_ACL_USER, 6, 54321), (_ACL_GROUP_OBJ, 0, _NO_ID),
                     (_ACL_MASK, 6, _NO_ID), (_ACL_OTHER, 0, _NO_ID)))
    return os.path.join(d, n)


def _acls_hold(d):
    probe = os.path.join(d, "probe")
    open(probe, "w").close()
    try:
        os.setxattr(probe, "system.posix_acl_access", _acl((_ACL_USER_OBJ, 6, _NO_ID), (_ACL_GROUP_OBJ, 0, _NO_ID),
                                                           (_ACL_OTHER, 0, _NO_ID)))
        return None
    except OSError as e:
        return "no ACLs on this file system: " + os.strerror(e.errno)
    finally:
        os.unlink(probe)


def _root_only(d):
    return None if os.geteuid() == 0 else "files of other users are made by root"


def _mounted_file(d, n):
    """The target, and the file `bound` that the child mounts on it: the mounted file gets the text."""
    _old(os.path.join(d, n))
    with open(os.path.join(d, "bound"), "w") as f:
        f.write("bound text\n")
    return os.path.join(d, n)


def _mounts_hold(d):
    if os.geteuid() != 0:
        return "mounting needs root"
    return None if _bind_mounts_hold(d) else "mounting is not permitted here"


_OTHERS = (54321, 54322)  # a folder's owner and a file's owner, users other than the writer


def _other_users_file(d, n):
    """A file of another user that every user may write, in a folder of the writer's."""
    _old(os.path.join(d, n), 0o666)
    os.chown(os.path.join(d, n), _OTHERS[1], -1)
    return os.path.join(d, n)


def _sticky_folder(d, n):
    """A file of another user that every user may write, in a sticky folder (as /tmp) of a third."""
    os.mkdir(os.path.join(d, "sticky"))
    os.chmod(os.path.join(d, "sticky"), 0o1777)
    os.chown(os.path.join(d, "sticky"), _OTHERS[0], -1)
    _old(os.path.join(d, "sticky", n), 0o666)
    os.chown(os.path.join(d, "sticky", n), _OTHERS[1], -1)
    return os.path.join(d, "sticky", n)


def _fifo(d, n):
    os.mkfifo(os.path.join(d, n))
    return os.path.join(d, n)


def _link_to(device):
    def set_up(d, n):
        os.symlink(device, os.path.join(d, n))
        return os.path.join(d, n)
    return set_up


def _named(device):
    return lambda d, n: device


TARGETS = [
    Target("a new file", _new_file, True, gets=("{n}",)),
    Target("a file of mode 0640", _mode_0640, True, gets=("{n}",)),
    Target("a link", _link, True, gets=("real/{n}",)),
    Target("a chain of links", _chain, True, gets=("real/{n}",)),
    Target("a link to a missing file", _dangling, True, gets=("real/{n}",)),
    Target("a link into a missing folder", _dangling_into_missing_folder, False),
    Target("a loop of links", _loop, False),
    Target("an empty folder", _empty_folder, False),
    Target("a folder with a file", _full_folder, False),
    Target("a read-only folder", _read_only_folder, False, limited=True),
    Target("a file in a read-only folder", _read_only_folder_with_file, True, gets=("ro/{n}",), limited=True),
    Target("a file with two hard links", _hard_link, True, gets=("{n}", "other")),
    Target("a name of 255 bytes", _new_file, True, gets=("{n}",), long_name=("", "l")),
    # The temporary's name is cut on a character boundary: of two names of two-byte characters
    # that differ by one leading byte, every cut falls inside a character of one of them.
    Target("a name of 254 bytes of UTF-8", _new_file, True, gets=("{n}",), long_name=("", "é")),
    Target("a name of 255 bytes of UTF-8", _new_file, True, gets=("{n}",), long_name=("a", "é")),
    Target("a file with an ACL", _acl_file, True, gets=("{n}",), needs=_acls_hold),
    Target("a file mounted on its name", _mounted_file, True, gets=("bound",), mount=True, needs=_mounts_hold),
    Target("a file of another user", _other_users_file, True, gets=("{n}",), limited=True, drops=(_CHOWN,),
           needs=_root_only),
    Target("another user's file in a sticky folder", _sticky_folder, True, gets=("sticky/{n}",), limited=True,
           needs=_root_only),
    Target("a FIFO with a reader", _fifo, True),
    Target("a FIFO without a reader", _fifo, False),
    Target("a link to /dev/null", _link_to("/dev/null"), True),
    Target("a link to /dev/full", _link_to("/dev/full"), False),
    Target("a link to /proc/self/fd/1", _link_to("/proc/self/fd/1"), True),
    Target("/dev/stdout", _named("/dev/stdout"), True, any_name=True),
    Target("/proc/self/fd/1", _named("/proc/self/fd/1"), True, any_name=True),
    Target("/dev/null", _named("/dev/null"), True, any_name=True),
]


def _stem(writer, target):
    # A long name fills NAME_MAX (255 bytes, or one less) together with the writer's prefix and suffix.
    if target.long_name is None:
        return "t"
    lead, character = target.long_name
    room = 255 - len(writer.name("").encode()) - len(lead.encode())
    return lead + character * (room // len(character.encode()))


def _rights(path, info):
    """Who may do what with the file: its mode, owner, group and ACL."""
    attributes = ()
    if stat.S_ISREG(info.st_mode):
        attributes = tuple((a, os.getxattr(path, a)) for a in sorted(os.listxattr(path))
                           if a in _RIGHTS_ATTRIBUTES or a.startswith("security."))
    return stat.S_IMODE(info.st_mode), info.st_uid, info.st_gid, attributes


def _entries(folder):
    """(name below the folder, path, lstat) of everything below it."""
    for base, dirs, files in os.walk(folder):
        for entry in dirs + files:
            path = os.path.join(base, entry)
            yield os.path.relpath(path, folder), path, os.lstat(path)


def _snapshot(folder):
    """Everything below the folder: kind, a link's target or a file's text, and its rights."""
    items = {}
    for name, path, info in _entries(folder):
        if stat.S_ISLNK(info.st_mode):
            what = ("link", os.readlink(path))
        elif stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                what = ("file", f.read())
        else:
            what = ("other", None)
        items[name] = what + (_rights(path, info),)
    return items


class Creations:
    """The names made in a folder (inotify), read once the write is over."""

    def __init__(self, folder):
        self.fd = _LIBC.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        assert self.fd >= 0
        assert _LIBC.inotify_add_watch(self.fd, os.fsencode(folder), 0x100 | 0x80) >= 0  # IN_CREATE, IN_MOVED_TO

    def names(self):
        data = b""
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            if not chunk:
                break
            data += chunk
        os.close(self.fd)
        found, at = [], 0
        while at + 16 <= len(data):
            length = struct.unpack_from("<iIII", data, at)[3]
            found.append(data[at + 16:at + 16 + length].rstrip(b"\0"))
            at += 16 + length
        return found


def _made_beside(path, writer):
    """The files a writer may wrongly make beside a device or descriptor `path`: with its extension
    added or its prefix put before the name."""
    folder, own = os.path.split(path)
    names = [own + writer.suffix] if isinstance(writer, PythonWriter) else []
    return [os.path.join(folder, n) for n in names + ["production_" + own]]


class FifoReader(threading.Thread):
    """Holds the FIFO open for reading and collects what its writer sends."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.text = b""
        self.start()

    def run(self):
        # Data or the writer's close makes the FIFO readable; then it is read to its end.
        select.select([self.fd], [], [], 60)
        os.set_blocking(self.fd, True)
        while chunk := os.read(self.fd, 65536):
            self.text += chunk
        os.close(self.fd)


ZAVI = "zavi_result.w"
CASES = [(w, t) for w in WRITERS for t in TARGETS
         if not (t.any_name and not w.any_name) and not (w.label == ZAVI and t.long_name)]


@pytest.mark.parametrize("writer, target", CASES, ids=[f"{w.label}: {t.label}" for w, t in CASES])
def test_a_writer_writes_its_target_whole_and_only_there(writer, target, tmp_path):
    if target.limited and not _read_only_folders_hold():
        pytest.skip("root keeps its capability to write into read-only folders here")
    folder = tmp_path / "case"
    folder.mkdir()
    if target.needs is not None and (reason := target.needs(str(folder))) is not None:
        pytest.skip(reason)
    name = writer.name(_stem(writer, target))
    path = target.set_up(str(folder), name)
    # ZAVI writes its result file into its working folder: the target's own folder.
    cwd = os.path.dirname(path) if writer.label == ZAVI else str(folder)
    reader = FifoReader(path) if target.label == "a FIFO with a reader" else None
    before = _snapshot(folder)
    creations = Creations(str(folder))
    out_path = tmp_path / "stdout.txt"
    beside = _made_beside(path, writer) if target.any_name else []
    already = {p for p in beside if os.path.lexists(p)}
    try:
        with open(out_path, "wb") as out:
            out.write(b"BEFORE THE RUN\n")
            out.flush()
            written = writer.run(cwd, writer.argument(path), out, target.prepare(path))
    finally:
        if target.label == "a read-only folder" or target.label == "a file in a read-only folder":
            os.chmod(os.path.dirname(path), 0o755)
        # A file made beside a device or descriptor (in /dev) is the writer's fault: removed again.
        made = [p for p in beside if p not in already and os.path.lexists(p)]
        for p in made:
            os.unlink(p)
    if reader is not None:
        reader.join(60)
    after = _snapshot(folder)
    output = out_path.read_bytes()
    assert not made, f"made beside {path}: {made}"
    assert written == target.written, output.decode(errors="replace")[-3000:]
    # Every name made on the way (the temporary's) is whole UTF-8, as the target's name is.
    for made_name in creations.names():
        made_name.decode("utf-8")

    # Only the files that get the text changed (their mode kept); nothing else was made, moved or
    # removed: no temporary file, no folder.
    gets = {g.format(n=name) for g in target.gets} if written else set()
    assert set(after) == set(before) | gets
    for key in after:
        if key in gets:
            assert writer.piece.encode() in after[key][1], key
            if key in before:
                assert after[key][2] == before[key][2], f"{key} lost its rights"
        elif key != "ro":  # the read-only folder's mode is given back above
            assert after[key] == before[key], key

    # What goes to the standard output stands between what came before and after it.
    assert b"\0" not in output
    assert output.startswith(b"BEFORE THE RUN\n")
    if target.label in ("a link to /proc/self/fd/1", "/dev/stdout", "/proc/self/fd/1"):
        at = output.find(writer.piece.encode())
        assert at > 0
        last_line = b"AFTER THE WRITE" if isinstance(writer, PythonWriter) else b"Application exit code"
        assert output.rfind(last_line) > at
    if reader is not None:
        assert writer.piece.encode() in reader.text
    if target.label == "a FIFO without a reader":
        named = ZAVI if writer.label == ZAVI else path
        assert f"no reader on <{named}>".encode() in output



# ---- what happens during a write ---------------------------------------------------------------
# Each write road (a temporary renamed over the file, or the text copied into a file that keeps its
# inode) with each writer while something happens during the write: the interpreter ends
# (sys.exit(5) in the main thread), the disk is full (a small tmpfs: no room for the text, or room
# for one copy of it), the file's mode changes or it gets another hard link. Afterwards the file
# holds its old text or its new text whole, has the rights it has at the end, and no temporary is
# left. Each case runs in a child interpreter (in a mount namespace of its own for a mount); its
# writer works on a thread of its own (giving up root's file overrides there for the roads that
# need it) while the main thread waits for the write's temporary and then acts.

OLD_TEXT = b"old text\n"


def _meanwhile_storage(work):
    _manager()
    storage = tx.cnf_storage()
    for k in range(1, 1001):
        storage.add_clause(tx.int_vector([k, -(k % 1000 + 1), k + 1]))
    for _ in range(10):  # a million clauses: 15 MB, written in about 0.15 s
        storage.merge(storage)
    return lambda path: storage.save_to_file(path[:-len(".cnf")], tx.input_sat_format.cnf, None)


def _meanwhile_config(work):
    m = _manager()
    # Three free-text parameters of 10 MB each make a configuration file of 30 MB.
    for key in ("scip.lib_scip_path", "zavi.print_unsat_soft_file", "vevo.write_model_file"):
        assert m.set_params({key: "y" * 10 ** 7})
    return lambda path: m.save_config_file(path, False)


def _meanwhile_model(work):
    _manager()
    h = quiet_solver()
    n = 150000  # an MPS file of 11 MB, written in about 0.2 s
    assert h.passModel(n, 1, n, int(vevo.MatrixFormat.kColwise), 1, 0.0, np.ones(n), np.zeros(n), np.ones(n),
                       np.array([-INF]), np.array([float(n)]), np.arange(n, dtype=np.int32),
                       np.zeros(n, dtype=np.int32), np.ones(n), []) == vevo.VevoStatus.kOk
    return lambda path: h.writeModel(path) != vevo.VevoStatus.kError


def _meanwhile_solution(work):
    m = _manager()
    n = 100000  # a solution file of 2 MB, written in about 0.15 s
    names = ["x%d" % k for k in range(n)]
    model = os.path.join(work, "big.lp")
    with open(model, "w") as f:
        f.write("Maximize\n obj: " + " + ".join(names) + "\nSubject To\n c1: " + " + ".join(names) +
                " <= %d\nBounds\n" % (n // 2) + "".join(" %s <= 1\n" % x for x in names) + "End\n")
    assert m.set_params({"vevo.algorithm_enable": "true"})
    m.set_lp_file(model)

    def write(path):
        # The run writes <folder>/big_<name> for the file <folder>/<name>.
        folder, own = os.path.split(path)
        assert m.set_params({"vevo.write_solution_file": os.path.join(folder, own[len("big_"):])})
        return m.run() == 30
    return write


# label, the target's own name, the set-up that gives the write of a path. The configuration file
# is formatted before its file is opened, so its write is short (15 ms): it may end before the
# main thread sees it, which then acts after it.
MEANWHILE_WRITERS = {
    "cnf_storage.save_to_file": ("t.cnf", _meanwhile_storage),
    "save_config_file": ("t.cfg", _meanwhile_config),
    "LinearSolver.writeModel": ("t.mps", _meanwhile_model),
    "a run's solution file": ("big_t.txt", _meanwhile_solution),
}
SHORT_WRITES = ("save_config_file",)


class Road:
    """set_up(case, name) makes the target in the case folder and gives its path and the names of
    the files that get the text; `in_place`: the file keeps its inode (the text is copied into it);
    `limited`, `drops`: the writer works without root's file overrides (and those capabilities);
    `mount`: the case folder's file `bound` is mounted on the target."""

    def __init__(self, label, set_up, in_place, limited=False, drops=(), mount=False):
        self.label, self.set_up, self.in_place = label, set_up, in_place
        self.limited, self.drops, self.mount = limited, drops, mount


def _road_temporary(case, name):
    _old(os.path.join(case, name))
    return os.path.join(case, name), [name]


def _road_hard_links(case, name):
    _old(os.path.join(case, name))
    os.link(os.path.join(case, name), os.path.join(case, "other"))
    return os.path.join(case, name), [name, "other"]


def _road_read_only_folder(case, name):
    os.mkdir(os.path.join(case, "ro"))
    _old(os.path.join(case, "ro", name))
    os.chmod(os.path.join(case, "ro"), 0o555)
    return os.path.join(case, "ro", name), ["ro/" + name]


def _road_bind_mount(case, name):
    # The name shows the mounted file (in the child, which mounts it).
    _old(os.path.join(case, name))
    _old(os.path.join(case, "bound"))
    return os.path.join(case, name), ["bound", name]


def _road_other_user(case, name):
    _old(os.path.join(case, name), 0o666)
    os.chown(os.path.join(case, name), _OTHERS[1], -1)
    return os.path.join(case, name), [name]


ROADS = {
    "a temporary": Road("a temporary", _road_temporary, False),
    "hard links": Road("hard links", _road_hard_links, True),
    "a read-only folder": Road("a read-only folder", _road_read_only_folder, True, limited=True),
    "a bind mount": Road("a bind mount", _road_bind_mount, True, mount=True),
    "another user's file": Road("another user's file", _road_other_user, True, limited=True, drops=(_CHOWN,)),
}

# What happens during the write; for a full disk, the room the tmpfs has for the text (in copies).
EVENTS = {"the interpreter's end": None, "a full disk": 0.5, "room for one copy": 1.5, "a mode change": None,
          "a new hard link": None}


def _tree(case):
    """Every name below the case folder: kind, the text's digest, mode, owner, inode and links."""
    items = {}
    for name, path, info in _entries(case):
        digest = None
        if stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
        items[name] = {"regular": stat.S_ISREG(info.st_mode), "digest": digest, "mode": stat.S_IMODE(info.st_mode),
                       "uid": info.st_uid, "inode": info.st_ino, "links": info.st_nlink}
    return items


def _temporaries(case):
    return [name for name, _, _ in _entries(case) if ".tmp%d_" % os.getpid() in name]


def _mount_tmpfs(folder, size):
    libc = ctypes.CDLL(None, use_errno=True)
    options = ("size=%d" % size).encode()
    if libc.mount(b"tmpfs", os.fsencode(folder), b"tmpfs", 0, options) != 0:
        raise OSError(ctypes.get_errno(), "mount tmpfs")


def meanwhile_child(case_job):
    """The child's part of a case: set-up, the write and what happens meanwhile; the report goes to
    case_job["report"] (but at the interpreter's end, which the parent looks at itself)."""
    road, event = ROADS[case_job["road"]], case_job["event"]
    name, set_up = MEANWHILE_WRITERS[case_job["writer"]]
    case, work = case_job["case"], case_job["work"]
    write = set_up(work)
    # The text the writer gives, written to a plain file first.
    reference = os.path.join(work, name)
    assert write(reference)
    with open(reference, "rb") as f:
        new_text = f.read()
    os.unlink(reference)
    with open(os.path.join(work, "reference.json"), "w") as f:
        json.dump({"digest": hashlib.sha256(new_text).hexdigest()}, f)
    room = EVENTS[event]
    if room is not None:
        libc = ctypes.CDLL(None, use_errno=True)
        assert libc.unshare(_CLONE_NEWNS) == 0 and libc.mount(None, b"/", None, _MS_REC | _MS_PRIVATE, None) == 0
        _mount_tmpfs(case, 4 * len(new_text) + (1 << 20))
    os.mkdir(os.path.join(case, "tmp"))
    os.chmod(os.path.join(case, "tmp"), 0o777)
    # The folder for temporary files, where a read-only folder's temporary goes.
    os.environ["TMPDIR"] = os.path.join(case, "tmp")
    path, gets = road.set_up(case, name)
    if road.mount:
        failed = _bind_mount(os.path.join(case, "bound"), path)
        assert failed == 0, os.strerror(failed)
    if room is not None:
        # A filler leaves room for `room` copies of the text.
        vfs = os.statvfs(case)
        free = vfs.f_bavail * vfs.f_frsize
        with open(os.path.join(case, "filler"), "wb") as f:
            os.posix_fallocate(f.fileno(), 0, free - int(room * len(new_text)))
    before = _tree(case)
    result = {}

    def work_thread():
        if road.limited:
            _without_file_override(road.drops)
        result["written"] = write(path)
    worker = threading.Thread(target=work_thread, daemon=True)
    worker.start()
    # The write is under way once its temporary is there (or, written straight into the file, once
    # the file's text changes).
    seen = False
    while worker.is_alive() and not seen:
        seen = bool(_temporaries(case)) or any(os.stat(os.path.join(case, g)).st_size != len(OLD_TEXT)
                                               for g in gets)
        time.sleep(0.0005)
    # (A short write may end before it is seen: the event then comes after it, and the outcome
    # must be the same.)
    if event == "the interpreter's end":
        sys.exit(5)
    if event == "a mode change":
        os.chmod(os.path.join(case, gets[0]), 0o600)
    linked = None
    if event == "a new hard link":
        # A link still under way as the replaced file lost its last name fails, as at any rename.
        try:
            os.link(os.path.join(case, gets[0]), os.path.join(case, "newlink"))
            linked = True
        except FileNotFoundError:
            linked = False
    worker.join(60)
    _LIBC.fflush(None)
    with open(case_job["report"], "w") as f:
        json.dump({"written": result.get("written"), "seen": seen, "linked": linked, "before": before,
                   "after": _tree(case), "temporaries": _temporaries(case)}, f)


MEANWHILE_CODE = "import json, sys\nimport test_write_targets as t\nt.meanwhile_child(json.loads(sys.argv[1]))\n"
MEANWHILE = [(w, r, e) for w in MEANWHILE_WRITERS for r in ROADS for e in EVENTS]


def _meanwhile_skip(road, event):
    if (road.mount or EVENTS[event] is not None) and (os.geteuid() != 0 or not _bind_mounts_hold(tempfile.gettempdir())):
        return "mounting (a file, a small tmpfs) is not possible here"
    if road.limited and (os.geteuid() != 0 or not _read_only_folders_hold()):
        return "read-only folders and other users' files need root, able to give up its overrides"
    return None


@pytest.fixture(scope="module")
def meanwhile(tmp_path_factory):
    """Runs every case's child, four at a time."""
    root = tmp_path_factory.mktemp("meanwhile")
    jobs = {}
    for n, (writer, road, event) in enumerate(MEANWHILE):
        if _meanwhile_skip(ROADS[road], event) is not None:
            continue
        base = root / ("case%d" % n)
        case_job = {"writer": writer, "road": road, "event": event, "case": str(base / "case"),
                "work": str(base / "work"), "report": str(base / "report.json")}
        (base / "case").mkdir(parents=True)
        (base / "work").mkdir()
        jobs[(writer, road, event)] = case_job

    def run(case_job):
        child = subprocess.Popen([sys.executable, "-c", MEANWHILE_CODE, json.dumps(case_job)], cwd=case_job["work"],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
                                 env=child_env())
        try:
            out, err = child.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            out, err = child.communicate()
            return None, out, err
        return child.returncode, out, err
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futures = {key: pool.submit(run, case_job) for key, case_job in jobs.items()}
        return {key: (jobs[key], future.result()) for key, future in futures.items()}


@pytest.mark.parametrize("writer, road, event", MEANWHILE, ids=["%s: %s: %s" % c for c in MEANWHILE])
def test_a_write_stays_whole_whatever_happens_meanwhile(meanwhile, writer, road, event):
    if (reason := _meanwhile_skip(ROADS[road], event)) is not None:
        pytest.skip(reason)
    case_job, (status, out, err) = meanwhile[(writer, road, event)]
    output = (out + err).decode(errors="replace")[-4000:]
    assert status is not None, "the child hung: " + output
    case = case_job["case"]
    with open(os.path.join(case_job["work"], "reference.json")) as f:
        new_digest = json.load(f)["digest"]
    old_digest = hashlib.sha256(OLD_TEXT).hexdigest()
    name = MEANWHILE_WRITERS[writer][0]
    gets = {"a temporary": [name], "hard links": [name, "other"], "a read-only folder": ["ro/" + name],
            "a bind mount": ["bound", name], "another user's file": [name]}[road]
    if event == "the interpreter's end":
        # Here, outside the child's mount, the name shows its own file, which keeps its old text.
        if road == "a bind mount":
            gets = ["bound"]
        # The process ends as its main thread asks, nothing but Python's own text on stderr; the
        # file holds one whole text, and no temporary is left.
        assert status == 5 and err == b"", output
        after = _tree(case)
        texts = {after[g]["digest"] for g in gets}
        assert len(texts) == 1 and texts <= {old_digest, new_digest}, (texts, output)
        assert not [k for k in after if ".tmp" in k], after.keys()
        assert all(after[g]["mode"] == (0o666 if road == "another user's file" else 0o644) for g in gets)
        return
    assert status == 0, output
    with open(case_job["report"]) as f:
        report = json.load(f)
    before, after = report["before"], report["after"]
    assert report["temporaries"] == [] and not [k for k in after if ".tmp" in k], after.keys()
    room = EVENTS[event]
    # On a full disk the text is not written, and the old one stays; with room for one copy of the
    # text, a file renamed over gets it, a file that keeps its inode keeps its old text (the room
    # for the new text is made sure before the old one goes).
    written = room is None or (room > 1 and not ROADS[road].in_place)
    assert report["written"] == written, output
    if room is None and writer not in SHORT_WRITES:
        assert report["seen"], "the write ended before the main thread saw it"
    expected = new_digest if written else old_digest
    linked = report["linked"] is True
    changed = set(gets) | ({"newlink"} if linked else set())
    assert set(after) == set(before) | changed, (set(after) ^ set(before))
    for key in after:
        if key not in changed:
            assert after[key] == before[key], key
            continue
        assert after[key]["digest"] == expected, (key, output)
        # The rights the file has at the end: its owner, and its mode as changed during the write.
        assert after[key]["uid"] == before[gets[0]]["uid"]
        mode = 0o600 if event == "a mode change" else before[gets[0]]["mode"]
        assert after[key]["mode"] == mode, (key, oct(after[key]["mode"]))
    if linked:
        # The new name shows the same file: the text went into it, not beside it.
        assert after["newlink"]["inode"] == after[gets[0]]["inode"]
        assert after[gets[0]]["links"] == before[gets[0]]["links"] + 1
    if room is not None and room > 1 and ROADS[road].in_place:
        assert "in place (No space left on device): the file keeps its old text." in output, output
