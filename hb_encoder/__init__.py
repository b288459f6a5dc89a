try:
    from hb_encoder.encode.model import Model
    from hb_encoder.encode.expressions import Sum, SumIt, And, AndIt, Or, OrIt, Xor, XorIt, Equiv, \
        Implication, IfThenElse, pow_expression, Zero, One
    from hb_encoder.linear_parser.linear_model import LinearModel
    from hb_encoder.linear_parser.lp_variable import VariableArray
    from hb_encoder.version import hb_version
except BaseException:
    # A failed initialisation leaves no module of the package behind, so a later import starts afresh.
    for _name in [n for n in __import__("sys").modules if n == __name__ or n.startswith(__name__ + ".")]:
        del __import__("sys").modules[_name]
    raise

__all__ = ["Model", "Sum", "SumIt", "And", "AndIt", "Or", "OrIt", "Xor", "XorIt", "Equiv", "Implication",
           "IfThenElse", "pow_expression", "Zero", "One", "LinearModel", "VariableArray"]
__version__ = hb_version
