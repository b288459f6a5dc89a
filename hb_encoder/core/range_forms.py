# Index ranges as a model keeps them and as the formula encoder reads them.
#
# An index of a for-all (a keyword of add_constraint) or of a sum or connective (Sum(x[k], k=...)) takes a
# range, a sequence of ints (a numpy array among them) or a string: Python text evaluated at each point of the
# indexes given before it. The formula container evaluates all of them as Python. The formula encoder reads
# range(a, b) with two fixed bounds and non-empty lists of integers, so a range of another step is written
# as its values, an empty range or list as range(0, 0), and a string range is evaluated here, at each point
# of the ranges before it, into constraints over fixed values. A sum's or connective's range is written into
# its formula text as its values when it is built, a string among them when it names no index; one that
# names an index of the constraint's for-alls is written as its values at each point of those for-alls.
import ast
import typing as tp
from numbers import Integral

import numpy as np

from hb_encoder.core.hb_logger import *
from hb_encoder.core.plain_numbers import plain_number

EMPTY_RANGE = "range(0, 0)"


def _refuse(error: type, message: str) -> tp.NoReturn:
    log_e(message)
    raise error(message)


def _shown(value) -> str:
    return type(value).__name__ + " " + repr(value)


def _refuse_values(name: str, shown: str) -> tp.NoReturn:
    _refuse(TypeError, "The values of index " + name + " must be a range, a list of ints or a string, " + shown
            + " given")


def index_values(name: str, values):
    """The values of index `name` as a model keeps them: a range or a str as given, any other iterable as a
    list of ints (a numpy integer or a bool counts as the int it holds). TypeError naming the index for a
    value of another kind, an item that is no integer, a numpy array of more than one dimension and a numpy
    array of bools (a mask, whose true positions np.flatnonzero gives)."""
    if isinstance(values, (range, str)):
        return values
    values = plain_number(values)
    if isinstance(values, np.ndarray):
        if values.ndim != 1:
            _refuse_values(name, "ndarray of shape " + str(values.shape))
        if values.dtype == np.bool_:
            _refuse(TypeError, "The values of index " + name + " must be ints, ndarray of bools given")
    if isinstance(values, (bytes, bytearray)) or not hasattr(values, "__iter__"):
        _refuse_values(name, _shown(values))
    kept = []
    for value in values:
        value = plain_number(value)
        if not isinstance(value, Integral):
            _refuse(TypeError, "The values of index " + name + " must be ints, " + _shown(value) + " given")
        kept.append(int(value))
    return kept


def _evaluated_values(name: str, values):
    # The values a string range gives at a point: a range, or a list of ints as index_values keeps them; a
    # str is no range of ints.
    if isinstance(values, str):
        _refuse(TypeError, "The values of index " + name + " must be ints, " + _shown(values) + " given")
    return index_values(name, values)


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


# The forms of a string range written into a comprehension as they stand; any other expression is bracketed,
# so that it reads as one there ("[0] if j else [1]", "1, 2").
_BARE_RANGES = (ast.Call, ast.List, ast.Name, ast.Attribute, ast.Subscript, ast.ListComp)


def aggregate_text(name: str, values, builtins: tp.Dict[str, tp.Any]) -> str:
    """The text after `for name in` of a sum's or connective's index: a range or a sequence of ints as
    values_text writes it (TypeError as index_values raises it); a string that names nothing but built-ins
    (`builtins`) evaluated and written so; any other string as it stands, evaluated where the formula is
    (SyntaxError for one that is no Python expression)."""
    if not isinstance(values, str):
        return values_text(index_values(name, values))
    tree = ast.parse(values.strip(), mode="eval")
    reads = {node.id for node in _free_names(tree.body, frozenset())}
    if reads <= builtins.keys():
        return values_text(_evaluated_values(name, eval(compile(tree, "<range>", "eval"),
                                                        {"__builtins__": builtins})))
    return values if isinstance(tree.body, _BARE_RANGES) else "(" + values + ")"


_COMPREHENSIONS = (ast.ListComp, ast.SetComp, ast.GeneratorExp, ast.DictComp)


def _free_names(node: ast.AST, bound: tp.FrozenSet[str]) -> tp.List[ast.Name]:
    """The names the expression reads that no comprehension around or within it binds (`bound`: the names
    bound where it stands), each occurrence once. An explicit stack: formula texts nest deeply."""
    found = []
    stack = [(node, bound)]
    while stack:
        node, bound = stack.pop()
        if isinstance(node, ast.Name):
            if node.id not in bound:
                found.append(node)
            continue
        if isinstance(node, _COMPREHENSIONS):
            stack.extend(_comprehension_parts(node, bound))
            continue
        stack.extend((child, bound) for child in ast.iter_child_nodes(node))
    return found


def _comprehension_parts(node, bound: tp.FrozenSet[str]) -> tp.List[tp.Tuple[ast.AST, tp.FrozenSet[str]]]:
    # The parts of a comprehension with the names bound where each is evaluated: the first range in the
    # enclosing scope, each later range, condition and the element after the targets before them.
    parts = []
    for generator in node.generators:
        parts.append((generator.iter, bound))
        bound = bound | {n.id for n in ast.walk(generator.target) if isinstance(n, ast.Name)}
        parts.extend((condition, bound) for condition in generator.ifs)
    elements = [node.key, node.value] if isinstance(node, ast.DictComp) else [node.elt]
    return parts + [(element, bound) for element in elements]


def _comprehension_ranges(tree: ast.AST) -> tp.Iterator[tp.Tuple[ast.comprehension, tp.FrozenSet[str]]]:
    # Every comprehension range of the tree with the names bound where it is evaluated. An explicit stack:
    # formula texts nest deeply.
    stack = [(tree, frozenset())]
    while stack:
        node, bound = stack.pop()
        if not isinstance(node, _COMPREHENSIONS):
            stack.extend((child, bound) for child in ast.iter_child_nodes(node))
            continue
        parts = _comprehension_parts(node, bound)
        stack.extend(parts)
        for generator in node.generators:
            yield generator, next(b for part, b in parts if part is generator.iter)


def _values_at(name: str, values, namespace: tp.Dict[str, tp.Any], point: tp.Dict[str, int]):
    # The values of a for-all at a point of the indexes before it: a string range evaluated there.
    if isinstance(values, str):
        return _evaluated_values(name, eval(values, {**namespace, **point}))
    return values


def _points(foralls: tp.Dict[str, tp.Any], namespace: tp.Dict[str, tp.Any],
            count: int) -> tp.Iterator[tp.Dict[str, int]]:
    # Every point of the first `count` for-alls, the last varying fastest; the one dict is changed in place.
    # A string whose values at a point are not ints raises TypeError.
    names = list(foralls)[:count]
    point = {}

    def walk(k: int) -> tp.Iterator[tp.Dict[str, int]]:
        if k == len(names):
            yield point
            return
        name = names[k]
        for value in _values_at(name, foralls[name], namespace, point):
            point[name] = value
            yield from walk(k + 1)
        point.pop(name, None)

    return walk(0)


def _walk_strings(foralls: tp.Dict[str, tp.Any], namespace: tp.Dict[str, tp.Any],
                  visit: tp.Callable[[tp.Dict[str, int], str, tp.List[int]], None]) -> None:
    # visit(point, name, values) at every point of the indexes before the last string range, with the values
    # of that range there (the point's indexes in order, each string evaluated at the point before it).
    names = list(foralls)
    last = max(k for k, name in enumerate(names) if isinstance(foralls[name], str))
    for point in _points(foralls, namespace, last):
        visit(point, names[last], _values_at(names[last], foralls[names[last]], namespace, point))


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


class _ForallRange(object):
    """A comprehension range of a formula text that names for-all indexes: its place in the text's UTF-8 bytes,
    the comprehension index it ranges, whether it names nothing else but built-ins (then it is written as
    its values at a point) and, otherwise, the places of the for-all names it reads (then written there)."""
    __slots__ = ("start", "end", "index", "names", "evaluated")

    def __init__(self, start: int, end: int, index: str, names: tp.List[tp.Tuple[int, int, str]],
                 evaluated: bool) -> None:
        self.start, self.end, self.index, self.names, self.evaluated = start, end, index, names, evaluated


def forall_ranges(text: str, foralls: tp.Iterable[str], builtins: tp.Dict[str, tp.Any]) -> tp.List[_ForallRange]:
    """The comprehension ranges of the formula text that read an index of the for-alls (a name no comprehension
    of the text binds there), outermost ones only, in the order they stand; none for a text that does not
    parse (its evaluation tells why)."""
    foralls = set(foralls)
    if not foralls or "for " not in text:
        return []
    try:
        tree = ast.parse(text, mode="eval")
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return []
    data = text.encode()
    starts = [0]
    for line in data.splitlines(keepends=True):
        starts.append(starts[-1] + len(line))

    def place(line: int, column: int) -> int:
        return starts[line - 1] + column

    found = []
    for generator, iter_bound in _comprehension_ranges(tree.body):
        # The range's own reads; an index of a comprehension around it hides a for-all of its name.
        reads = _free_names(generator.iter, frozenset())
        named = [n for n in reads if n.id in foralls and n.id not in iter_bound]
        if not named:
            continue
        evaluated = all(n.id in builtins or (n.id in foralls and n.id not in iter_bound) for n in reads)
        names = sorted((place(n.lineno, n.col_offset), place(n.end_lineno, n.end_col_offset), n.id)
                       for n in named)
        found.append(_ForallRange(place(generator.iter.lineno, generator.iter.col_offset),
                                  place(generator.iter.end_lineno, generator.iter.end_col_offset),
                                  ast.unparse(generator.target), names, evaluated))
    found.sort(key=lambda r: (r.start, -r.end))
    outermost = []
    for found_range in found:
        if not outermost or found_range.start >= outermost[-1].end:
            outermost.append(found_range)
    return outermost


def _number_text(value: int) -> str:
    return str(value) if value >= 0 else "(" + str(value) + ")"


def point_constraints(text: str, ranges: tp.List[_ForallRange], foralls: tp.Dict[str, tp.Any],
                      builtins: tp.Dict[str, tp.Any]) -> tp.List[tp.Tuple[str, tp.Dict[str, tp.Any]]]:
    """The constraints that together state the formula text over the for-alls (values as index_values keeps
    them) when its comprehension ranges `ranges` (forall_ranges) read for-all indexes: one per point of the
    for-alls up to the last index they read, its text with each such range written at the point (as its
    values where it reads nothing else, else with the point's values in place of the indexes) and its
    for-alls with those indexes fixed at the point. TypeError for a string whose values at a point are not
    ints, and for a range whose values are not."""
    order = list(foralls)
    count = 1 + max(order.index(name) for found in ranges for _, _, name in found.names)
    namespace = {"__builtins__": builtins}
    data = text.encode()
    result = []
    for point in _points(foralls, namespace, count):
        pieces, at = [], 0
        for found in ranges:
            pieces.append(data[at:found.start])
            source = data[found.start:found.end]
            if found.evaluated:
                values = eval("(" + source.decode() + ")", {**namespace, **point})
                pieces.append(values_text(_evaluated_values(found.index, values)).encode())
            else:
                inner = found.start
                for start, end, name in found.names:
                    pieces.append(data[inner:start])
                    pieces.append(_number_text(point[name]).encode())
                    inner = end
                pieces.append(data[inner:found.end])
            at = found.end
        pieces.append(data[at:])
        fixed = {name: ([point[name]] if k < count else foralls[name]) for k, name in enumerate(order)}
        result.append((b"".join(pieces).decode(), fixed))
    return result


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



def refuse_unknown_range_name(index: str, values: str, name: str) -> tp.NoReturn:
    """NameError for a string range that reads a name a model does not bind (a variable of the script): the
    same refusal in both modes, naming the name and the form that gives those values."""
    _refuse(NameError, "Range <" + values + "> of index " + index + " names " + name + ", which the model does "
            "not know: a string range reads only the model's indexes and families and plain built-in names; "
            "give the range itself (" + values + " without the quotes)")


def range_reads(text: str) -> tp.List[tp.Tuple[str, str, str]]:
    """What the comprehension ranges of a formula text read (a sum's or connective's string range stands
    there as one): (the index a range ranges, the range as written, a name it reads that no comprehension
    around it binds), in the order they stand; none for a text that does not parse (its evaluation tells
    why)."""
    if "for " not in text:
        return []
    try:
        tree = ast.parse(text, mode="eval")
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return []
    reads = []
    for generator, iter_bound in _comprehension_ranges(tree.body):
        shown = None
        for read in _free_names(generator.iter, iter_bound):
            shown = shown or (ast.unparse(generator.target), ast.unparse(generator.iter))
            reads.append(shown + (read.id,))
    return reads


def forall_reads(values: str) -> tp.List[str]:
    """The names a for-all's string range reads that no comprehension of it binds; none for a text that does
    not parse (its evaluation tells why)."""
    try:
        tree = ast.parse(values.strip(), mode="eval")
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return []
    return [read.id for read in _free_names(tree.body, frozenset())]
