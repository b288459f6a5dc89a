#pragma once
// Translation between the system's LP types and the HiGHS library's model and solution: the only
// road by which model data enters or leaves HiGHS for the LP engines. Stateless; each conversion
// returns false after logging its reason (module vevo) and may leave the target partly filled.
// Only the linear part is converted: the HiGHS Hessian is left alone.
#include <memory>
#include <string>

#include "Highs.h"

#include "model/lp_model.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"

namespace linhg {

HighsVarType convert_var_type(zt::lp::var_type type);
zt::lp::var_type convert_hg_var_type(HighsVarType type);

// False, after an error line naming `source` and the first such item, when a column cost or the
// objective offset is not a finite number, or a matrix or Hessian value is NaN or infinite: HiGHS
// takes such numbers and solves with them (a NaN matrix or Hessian value silently as 0).
bool model_values_are_numbers(const HighsModel& model, const std::string& source);
// The first such item as model_values_are_numbers names it ("the cost of column <x> is inf, not a
// finite number"), without a line; "" when every value is a number.
std::string first_non_finite_value(const HighsModel& model);

class hg_zt_converter {
public:
    // Fills a cleared model's LP from a storage with columns; rows and cells may be missing (a
    // model of bounds alone). Refuses a storage without columns, silently, and (error line naming
    // the cell) a cell outside the storage's rows or columns, a repeated (row, column) cell and a
    // quadratic objective.
    bool read_hg_model_from_lp_storage(const zt::lp::lp_storage& storage, HighsModel& model) const;
    // Fills a cleared model's LP from an lp_model: bounds and matrix from the model, names and
    // types from its linked storage ("var_%zd" / "row_%zd" and floating beyond it or without one).
    bool read_hg_model_from_lp_model(const zt::lp::lp_model& lp, HighsModel& model) const;
    // Builds a new storage from the HiGHS LP and loads the model from it; a model without row or
    // column names gets the generated names. An lp_model holds rows: a model without any is
    // refused ("Input H-model is empty"), as one without columns is.
    bool convert_to_lp_model(const HighsModel& model, zt::lp::lp_model& lp) const;
    // The storage alone, as convert_to_lp_model builds it (validated), also for a model without
    // rows; null after "Input H-model is empty" for a model without columns.
    std::shared_ptr<zt::lp::lp_storage> convert_to_lp_storage(const HighsModel& model) const;
    bool convert_to_hg_solution(const zt::lp::lp_solution& solution, HighsSolution& hg) const;
    bool convert_to_lp_solution(const HighsSolution& hg, zt::lp::lp_solution& solution) const;
};

} // namespace linhg
