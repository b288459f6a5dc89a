"""Checks a binding's help text: named arguments and a sentence on what the call does."""


def assert_help_names(method, names):
    """names: the argument names, comma separated ("" for a call without arguments)."""
    doc = method.__doc__
    assert "arg0" not in doc
    assert any(all(n + ":" in line for n in names.split(", ") if n) for line in doc.splitlines())
    assert len([line for line in doc.splitlines() if line.strip()]) >= 2
