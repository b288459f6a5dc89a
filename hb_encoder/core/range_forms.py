# Index ranges as a model keeps them and as the formula encoder reads them.
#
# An index of a for-all (a keyword of add_constraint) or of a sum or connective (Sum(x[k], k=...)) takes a
# range, a sequence of ints or, for a for-all, a string: Python text evaluated at each point of the indexes
# given before it. The formula container evaluates all of them as Python. The formula encoder reads
# range(a, b) with two fixed bounds and non-empty lists of integers, so a range of another step is written
# as its values, an empty range or list as range(0, 0), and a string range is evaluated here, at each point
# of the ranges before it, into constraints over fixed values.
import ast
import typing as tp
from numbers import Integral

from hb_encoder.core.hb_logger import *
from hb_encoder.core.plain_numbers import plain_number

EMPTY_RANGE = "range(0, 0)"


def _refuse(error: type, message: str) -> tp.NoReturn:
    log_e(message)
    raise error(message)


def _shown(value) -> str:
    return type(value).__name__ + " " + repr(value)


def index_values(name: str, values):
    """The values of index `name` as a model keeps them: a range or a str as given, any other iterable as a
    list of ints (a numpy integer or a bool counts as the int it holds). TypeError naming the index for a
    value of another kind or an item that is no integer."""
    if isinstance(values, (range, str)):
        return values
    if isinstance(values, (bytes, bytearray)) or not hasattr(values, "__iter__"):
        _refuse(TypeError, "The values of index " + name + " must be a range, a list of ints or a string, "
                + _shown(values) + " given")
    kept = []
    for value in values:
        value = plain_number(value)
        if not isinstance(value, Integral):
            _refuse(TypeError, "The values of index " + name + " must be ints, " + _shown(value) + " given")
        kept.append(int(value))
    return kept


def values_text(values: tp.Union[range, tp.List[int]]) -> str:
    """The text of a range or a list of ints that both the container's Python and the formula encoder read as
    these values: range(a, b) for a non-empty range of step 1, range(0, 0) for no values, else the list."""
    if len(values) == 0:
        return EMPTY_RANGE
    if isinstance(values, range):
        if values.step == 1:
            return str(values)
        values = list(values)
    return "[" + ", ".join(str(v) for v in values) + "]"


def aggregate_text(values) -> str:
    """The text after `for k in` of a sum's or connective's index: a range, a list or a tuple of integers as
    values_text writes it; anything else (a string among them) as its text form, unchecked, so that a value
    that does not iterate fails where the text is evaluated."""
    if isinstance(values, range):
        return values_text(values)
    if isinstance(values, (list, tuple)):
        items = [plain_number(value) for value in values]
        if all(isinstance(item, Integral) for item in items):
            return values_text([int(item) for item in items])
    return format(values, "")


def _walk_strings(foralls: tp.Dict[str, tp.Any], namespace: tp.Dict[str, tp.Any],
                  visit: tp.Callable[[tp.Dict[str, int], str, tp.List[int]], None]) -> None:
    # visit(point, name, values) at every point of the indexes before the last string range, with the values
    # of that range there (the point's indexes in order, each string evaluated at the point before it). A
    # string whose values at a point are not ints raises TypeError.
    names = list(foralls)
    last = max(k for k, name in enumerate(names) if isinstance(foralls[name], str))

    def walk(k: int, point: tp.Dict[str, int]) -> None:
        name = names[k]
        values = foralls[name]
        if isinstance(values, str):
            values = index_values(name, eval(values, {**namespace, **point}))
        if k == last:
            visit(point, name, values)
            return
        for value in values:
            point[name] = value
            walk(k + 1, point)
        point.pop(name, None)

    walk(0, {})


def _rest(foralls: tp.Dict[str, tp.Any]) -> tp.List[str]:
    names = list(foralls)
    last = max((k for k, name in enumerate(names) if isinstance(foralls[name], str)), default=-1)
    return names[last + 1:]


def count_points(foralls: tp.Dict[str, tp.Any], namespace: tp.Dict[str, tp.Any]) -> int:
    """The number of points of the for-alls (values as index_values keeps them, string ranges evaluated in
    the namespace at each point of the indexes before them). A string whose values are not ints at some
    point raises TypeError, as the constraint is added."""
    rest = 1
    for name in _rest(foralls):
        rest *= len(foralls[name])
    if len(foralls) == len(_rest(foralls)):
        return rest
    found = [0]

    def visit(point, name, values):
        found[0] += len(values)

    _walk_strings(foralls, namespace, visit)
    return found[0] * rest


def foralls_texts(foralls: tp.Dict[str, tp.Any], builtins: tp.Dict[str, tp.Any]) -> tp.List[str]:
    """The "Foralls: {...}" texts handed to the formula encoder for one constraint over these for-alls (values
    as index_values keeps them). Without string ranges it is one text. With them, every point of the indexes
    up to the last string range gets a text of its own, those indexes fixed at the point and the string's
    values evaluated there (points where it has none are left out), so the constraints together hold the
    points the container expands. A string whose values at a point are not ints raises TypeError."""
    rest = [(name, values_text(foralls[name])) for name in _rest(foralls)]
    if len(rest) == len(foralls):
        return [_foralls_text(rest)]
    texts = []

    def visit(point, name, values):
        if len(values) > 0:
            fixed = [(n, "[" + str(v) + "]") for n, v in point.items()]
            texts.append(_foralls_text(fixed + [(name, values_text(values))] + rest))

    _walk_strings(foralls, {"__builtins__": builtins}, visit)
    return texts


def _foralls_text(items: tp.List[tp.Tuple[str, str]]) -> str:
    # As Python prints the dict of the for-alls: quoted names, the values' texts.
    return "Foralls: {" + ", ".join(repr(name) + ": " + text for name, text in items) + "}"


def _fixed_number(node: ast.AST, numbers: tp.Callable[[str], bool]) -> bool:
    # Integer arithmetic of literals (+, -, *), as the encoder evaluates a bound.
    if isinstance(node, ast.Constant):
        return type(node.value) is int
    if isinstance(node, ast.Name):
        return numbers(node.id)
    if isinstance(node, ast.UnaryOp):
        return isinstance(node.op, (ast.USub, ast.UAdd)) and _fixed_number(node.operand, numbers)
    if isinstance(node, ast.BinOp):
        return isinstance(node.op, (ast.Add, ast.Sub, ast.Mult)) and _fixed_number(node.left, numbers) and \
            _fixed_number(node.right, numbers)
    return False


def _fixed_range(node: ast.AST, numbers: tp.Callable[[str], bool]) -> bool:
    if isinstance(node, ast.Call):
        return isinstance(node.func, ast.Name) and node.func.id == "range" and len(node.args) == 2 and \
            not node.keywords and all(_fixed_number(a, numbers) for a in node.args)
    if isinstance(node, (ast.List, ast.Tuple)):
        return len(node.elts) > 0 and all(_fixed_number(e, numbers) for e in node.elts)
    return False


def unfixed_range(text: str, numbers: tp.Callable[[str], bool]) -> tp.Optional[str]:
    """The first range of a comprehension in the formula text that the formula encoder cannot read (anything
    but range(a, b) or a non-empty list over integer arithmetic of literals; `numbers(name)` tells the names
    that stand for literals), as written; None when there is none or the text does not parse."""
    try:
        tree = ast.parse(text, mode="eval")
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return None
    for node in ast.walk(tree):
        if isinstance(node, ast.comprehension) and not _fixed_range(node.iter, numbers):
            return ast.unparse(node.iter)
    return None
