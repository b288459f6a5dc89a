import typing as tp

import dulmet.talvex.bxpr as bx
import dulmet.talvex.pbct as pb

from hb_encoder.core.variable import GeneratorVariable


class Manager(object):
    def __init__(self):
        self._create_talvex_objects()
        self.name2genvar = {}
        self.name2pb = {}
        self.pb2bx = {}
        self.pb2name = {}
        self.cnt_pbvar = 0

    def _create_talvex_objects(self):
        self.bx_context = bx.Context()
        # The pseudo-Boolean objects are made when a constraint first asks for them: most constraints are
        # Boolean and the registry is renewed after each one.
        self._pb_config = None
        self._pb_var_manager = None

    @property
    def pb_config(self) -> pb.PBConfig:
        if self._pb_config is None:
            self._pb_config = pb.PBConfig()
            self._pb_config.pb_encoder = pb.PB_Encoder_type.ADDER
            self._pb_config.max_clauses_per_constraint = 1000000
        return self._pb_config

    @pb_config.setter
    def pb_config(self, config: pb.PBConfig) -> None:
        self._pb_config = config

    @property
    def pb_var_manager(self) -> pb.AuxVarManager:
        if self._pb_var_manager is None:
            self._pb_var_manager = pb.AuxVarManager(1)
        return self._pb_var_manager

    @pb_var_manager.setter
    def pb_var_manager(self, allocator: pb.AuxVarManager) -> None:
        self._pb_var_manager = allocator

    def registration_generator_variables(self, name: str) -> None:
        if name not in self.name2genvar:
            self.name2genvar[name] = GeneratorVariable(name, self)

    def add_variable(self, name: str) -> tp.Tuple[bx.Variable, int]:
        if name in self.name2pb:
            number = self.name2pb[name]
            return self.pb2bx[number], number
        number = self.pb_var_manager.get_variable()
        variable = self.bx_context.get_var(name)
        self._record(number, name, variable)
        return variable, number

    def get_pb_var(self, pb_var: int, prefix: str = "_pbct_aux") -> bx.Variable:
        if pb_var in self.pb2bx:
            return self.pb2bx[pb_var]
        name = prefix + "_" + str(self.cnt_pbvar)
        self.cnt_pbvar += 1
        variable = self.bx_context.get_var(name)
        self._record(pb_var, name, variable)
        return variable

    def _record(self, number, name, variable):
        self.name2pb[name] = number
        self.pb2name[number] = name
        self.pb2bx[number] = variable

    def reset(self) -> None:
        # The old talvex objects go before new ones are made.
        del self.bx_context
        self._pb_config = None
        self._pb_var_manager = None
        self.name2pb.clear()
        self.pb2bx.clear()
        self.pb2name.clear()
        self.cnt_pbvar = 0
        self._create_talvex_objects()
