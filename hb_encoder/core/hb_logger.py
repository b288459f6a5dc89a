import logging.config
import os

import dulmet.talvex as tx

DEBUG_LOG = True

logging.basicConfig(level=logging.WARNING, format="%(asctime)s %(name)s %(levelname)s: %(message)s")

# The talvex log lives in the service root of a manager; without one the line has nowhere to go.
_NO_MANAGER = "talvex: no manager exists"


def _write(msg, level):
    try:
        tx.log_encoder(msg, level)
    except RuntimeError as error:
        if str(error) != _NO_MANAGER:
            raise


def debug_wanted() -> bool:
    """Whether a debug line would be written: texts made only for such lines are built only then."""
    return tx.log_encoder_wanted(tx.log_level_type.debug)


def log_c(msg: str):
    _write(msg, tx.log_level_type.critical)


def log_e(msg: str):
    _write(msg, tx.log_level_type.error)


def log_w(msg: str):
    _write(msg, tx.log_level_type.warning)


def log_i(msg: str):
    _write(msg, tx.log_level_type.info)


def log_d(msg: str):
    _write(msg, tx.log_level_type.debug)


def log_t(msg: str):
    _write(msg, tx.log_level_type.trace)
