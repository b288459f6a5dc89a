"""For child interpreters: runs calls with numpy's C interface missing in each way a numpy can lack
it, and prints what each call gave. Import it before anything touches numpy's interface: a good
first use is remembered."""
import ctypes

import numpy.core.multiarray as core


def _renamed_capsule(capsule):
    """The interface's pointer under another capsule name, which is not numpy's interface either."""
    api = ctypes.pythonapi
    api.PyCapsule_GetPointer.restype, api.PyCapsule_GetPointer.argtypes = ctypes.c_void_p, [ctypes.py_object,
                                                                                            ctypes.c_char_p]
    api.PyCapsule_New.restype = ctypes.py_object
    api.PyCapsule_New.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p]
    return api.PyCapsule_New(api.PyCapsule_GetPointer(capsule, None), b"renamed", None)


def print_calls_without_interface(calls):
    """Each call under each broken interface: the SystemError's text, or "called"; then the
    interface is put back."""
    saved = core._ARRAY_API
    for broken in (None, 3, _renamed_capsule(saved), "missing"):
        if broken == "missing":
            del core._ARRAY_API
        else:
            core._ARRAY_API = broken
        for call in calls:
            try:
                call()
                print("called")
            except SystemError as error:
                print(error)
    core._ARRAY_API = saved
