from hb_encoder.linear_parser.linear_model import LinearModel
from hb_encoder.linear_parser.lp_variable import VariableArray
from hb_encoder.linear_parser.linear_expression import LinearExpression

__all__ = ["LinearModel", "VariableArray", "LinearExpression"]
