#include "app/algorithm_base.h"

namespace zt {

namespace {
const std::string c_no_name = "no_name";
}

algorithm_base::~algorithm_base() {
    destroy();
    impl_.reset();
}

bool algorithm_base::init_memory() {
    return impl_ != nullptr && impl_->init_memory();
}

bool algorithm_base::init() {
    return impl_ != nullptr && impl_->init();
}

int algorithm_base::app_main() {
    return impl_ != nullptr ? impl_->app_main() : -1;
}

void algorithm_base::destroy() {
    if (impl_ == nullptr) return;
    impl_->destroy();
    impl_.reset();
}

void algorithm_base::reset_result() {
    if (impl_ != nullptr) impl_->reset_result();
}

const std::string& algorithm_base::get_algorithm_name() const {
    return impl_ != nullptr ? impl_->get_name() : c_no_name;
}

void algorithm_base::set_cnf_file_name(const std::string& name) {
    if (impl_ != nullptr) impl_->cnf_file_name = name;
}

void algorithm_base::set_lp_file_name(const std::string& name) {
    if (impl_ != nullptr) impl_->lp_file_name = name;
}

void algorithm_base::set_cnf_storage(const std::shared_ptr<sat::cnf_storage>& storage) {
    if (impl_ != nullptr) impl_->cnf_storage = storage;
}

void algorithm_base::set_lp_storage(const std::shared_ptr<lp::lp_storage>& storage) {
    if (impl_ != nullptr) impl_->lp_storage = storage;
}

std::shared_ptr<wit::witness_data> algorithm_base::get_witness_data() const {
    return impl_ != nullptr ? impl_->witness : nullptr;
}

std::shared_ptr<lp::lp_storage> algorithm_base::get_lp_storage() const {
    return impl_ != nullptr ? impl_->lp_storage : nullptr;
}

std::shared_ptr<lp::lp_solution> algorithm_base::get_lp_solution() const {
    return impl_ != nullptr ? impl_->lp_solution : nullptr;
}

result_status algorithm_base::get_result_status() const {
    return impl_ != nullptr ? impl_->status : result_status::unknown;
}

const char* algorithm_base::get_full_name() const {
    return impl_ != nullptr ? impl_->get_full_name() : "";
}

const char* algorithm_base::get_lib_version() const {
    return impl_ != nullptr ? impl_->get_lib_version() : "";
}

const char* algorithm_base::get_copyright() const {
    return impl_ != nullptr ? impl_->get_copyright() : "";
}

} // namespace zt
