"""A /dev of the tests' own, for the tests that write to /dev/stdout, /dev/null or /proc/self/fd/N by
name: a fault that wrote over such a name (a regular file where the device or the link stood) then
changes the private folder, never the machine's own /dev, which other runs and test suites share.

The calling thread (and every process and thread it then starts) enters a mount namespace of its own
whose /dev is a fresh tmpfs holding the machine's devices, bound one by one, and the links to the
process's descriptors; at the end the thread goes back to the machine's namespace. Needs the right
to mount (root): without it the tests that use it are skipped, with the reason."""
import contextlib
import ctypes
import os
import stat
import tempfile

import pytest

_CLONE_NEWNS, _MS_BIND, _MS_REC, _MS_PRIVATE = 0x00020000, 4096, 16384, 1 << 18
DEVICES = ("null", "zero", "full", "random", "urandom", "tty")
LINKS = {"stdin": "/proc/self/fd/0", "stdout": "/proc/self/fd/1", "stderr": "/proc/self/fd/2", "fd": "/proc/self/fd"}


def dev_intact(dev="/dev"):
    """The faults to catch: /dev/null no longer the character device, /dev/stdout no longer the link."""
    null = os.stat(os.path.join(dev, "null"), follow_symlinks=False)
    stdout = os.path.join(dev, "stdout")
    return stat.S_ISCHR(null.st_mode) and os.path.islink(stdout) and os.readlink(stdout) == LINKS["stdout"]


def _mount(libc, source, target, kind, flags, data=None):
    encode = lambda v: None if v is None else os.fsencode(v)
    if libc.mount(encode(source), encode(target), encode(kind), flags, encode(data)) != 0:
        raise OSError(ctypes.get_errno(), "mount %s on %s" % (source, target))


@contextlib.contextmanager
def private_dev():
    """Yields the folder where the machine's own /dev stays reachable while the private one is /dev."""
    libc = ctypes.CDLL(None, use_errno=True)
    if os.geteuid() != 0:
        pytest.skip("a private /dev needs the right to mount (root)")
    machine = os.open("/proc/thread-self/ns/mnt", os.O_RDONLY | os.O_CLOEXEC)
    real = tempfile.mkdtemp(prefix="tvx_machine_dev_")
    entered = False
    try:
        if libc.unshare(_CLONE_NEWNS) != 0:
            pytest.skip("no mount namespace of the tests' own (errno %d)" % ctypes.get_errno())
        entered = True
        _mount(libc, None, "/", None, _MS_REC | _MS_PRIVATE)
        _mount(libc, "/dev", real, None, _MS_BIND | _MS_REC)
        _mount(libc, "tmpfs", "/dev", "tmpfs", 0, "mode=0755,size=16m")
        for name in DEVICES:
            if os.path.exists(os.path.join(real, name)):
                open(os.path.join("/dev", name), "w").close()
                _mount(libc, os.path.join(real, name), os.path.join("/dev", name), None, _MS_BIND)
        for folder in ("pts", "shm", "mqueue"):
            if os.path.isdir(os.path.join(real, folder)):
                os.mkdir(os.path.join("/dev", folder))
                _mount(libc, os.path.join(real, folder), os.path.join("/dev", folder), None, _MS_BIND | _MS_REC)
        for name, target in LINKS.items():
            os.symlink(target, os.path.join("/dev", name))
        # The writes by name now land in the private tmpfs, the machine's /dev is out of their way.
        assert os.stat("/dev").st_dev != os.stat(real).st_dev
        assert dev_intact("/dev") and dev_intact(real)
        yield real
    finally:
        if entered:
            here = os.getcwd()
            if libc.setns(machine, _CLONE_NEWNS) != 0:
                raise OSError(ctypes.get_errno(), "back to the machine's mount namespace")
            os.chdir(here)
        os.close(machine)
        os.rmdir(real)


@pytest.fixture(scope="module", autouse=True)
def own_dev():
    """A module whose tests write by name to /dev/stdout, /dev/null or /proc/self/fd/N imports this
    fixture and dev_stays: its tests and the processes they start see the private /dev."""
    with private_dev() as machine:
        yield machine


@pytest.fixture(autouse=True)
def dev_stays(own_dev):
    """After each test both the private and the machine's /dev hold the device and the link."""
    yield
    assert dev_intact("/dev"), "the private /dev lost its /dev/null device or /dev/stdout link"
    assert dev_intact(own_dev), "the machine's /dev lost its /dev/null device or /dev/stdout link"
