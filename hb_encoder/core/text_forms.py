# Formula texts by form: a text with its integer literals taken out.
#
# Models state many constraints that differ only in their numbers (x(3), x(4), ...). Splitting a text into
# its form and its numbers lets the form be parsed and compiled once; the numbers are bound as names of the
# evaluation namespace, so evaluating the compiled form gives what evaluating the text itself gives.
import re
import threading
import typing as tp

# A string literal (kept as it is, digits and all) or an integer literal: digits not part of a name, a float
# (1.5, .5, 1e5, 1e-5), another literal or a number with a leading zero (which Python's syntax refuses).
# The look-ahead lets the scan pass over all other characters at once.
_TOKEN = re.compile(r"""(?=['"\d])(?:('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*")"""
                    r"""|(?<![\w.])(?<![eE][+-])(0|[1-9]\d*)(?![\w.]))""")
# The same without string literals, for the texts that have none (nearly all of them).
_PLAIN_NUMBER = re.compile(r"(?<![\w.])(?<![eE][+-])(0|[1-9]\d*)(?![\w.])")
_NUMBER_NAME = "__text_number_"
_number_names: tp.List[str] = []
# Compiled forms are the same for every model; the table is emptied when it grows past this size.
_MOST_FORMS = 4096


_names_lock = threading.Lock()


def _names(count: int) -> tp.List[str]:
    # The list only grows, under the lock, so name k stands at position k for every thread.
    if len(_number_names) < count:
        with _names_lock:
            while len(_number_names) < count:
                _number_names.append(_NUMBER_NAME + str(len(_number_names)))
    return _number_names


# The last text split and its result: a model checks a constraint's text and then evaluates the same text.
_last_split: tp.Tuple[str, tp.Tuple[tp.Tuple[str, ...], tp.Tuple[int, ...]]] = ("", (("",), ()))


def split_numbers(text: str) -> tp.Tuple[tp.Tuple[str, ...], tp.Tuple[int, ...]]:
    """The text's form, the pieces of text between its integer literals (see form_text), and its numbers."""
    global _last_split
    last = _last_split
    if last[0] == text:
        return last[1]
    result = _split(text)
    _last_split = (text, result)
    return result


def _split(text: str) -> tp.Tuple[tp.Tuple[str, ...], tp.Tuple[int, ...]]:
    if "'" not in text and '"' not in text:
        parts = _PLAIN_NUMBER.split(text)
        return tuple(parts[0::2]), tuple(int(n) for n in parts[1::2])
    parts = _TOKEN.split(text)
    pieces, numbers, piece = [], [], parts[0]
    for k in range(1, len(parts), 3):
        literal, number = parts[k], parts[k + 1]
        if literal is not None:
            piece += literal + parts[k + 2]
        else:
            pieces.append(piece)
            numbers.append(int(number))
            piece = parts[k + 2]
    pieces.append(piece)
    return tuple(pieces), tuple(numbers)


def form_text(form: tp.Tuple[str, ...]) -> str:
    """The form as Python text: each number replaced by the name bind_numbers binds to it."""
    names = _names(len(form) - 1)
    return form[0] + "".join(names[k] + piece for k, piece in enumerate(form[1:]))


def bind_numbers(namespace: tp.Dict[str, tp.Any], numbers: tp.Sequence[int]) -> tp.Dict[str, tp.Any]:
    """The namespace with the numbers of a form bound (changed in place and returned)."""
    namespace.update(zip(_names(len(numbers)), numbers))
    return namespace


def number_position(name: str) -> tp.Optional[int]:
    """The position among the text's numbers of a name of its form; None for another name."""
    if name.startswith(_NUMBER_NAME) and name[len(_NUMBER_NAME):].isdigit():
        return int(name[len(_NUMBER_NAME):])
    return None


_compiled: tp.Dict[tp.Tuple[str, ...], tp.Any] = {}


def compiled_form(form: tp.Tuple[str, ...]):
    """The code object of a form for eval, compiled once; compile's errors reach the caller."""
    code = _compiled.get(form)
    if code is None:
        code = compile(form_text(form), "<formula>", "eval")
        if len(_compiled) >= _MOST_FORMS:
            _compiled.clear()
        _compiled[form] = code
    return code


def evaluate_text(text: str, namespace: tp.Dict[str, tp.Any]):
    """eval(text, namespace) through the text's compiled form; the namespace gains the form's number names."""
    form, numbers = split_numbers(text)
    return eval(compiled_form(form), bind_numbers(namespace, numbers))
