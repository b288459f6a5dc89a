#pragma once
// The matrix, compressed MPS and ZTLP formats: their readers are registered with their format
// names and comment characters; reading and writing report that the format is not available.
#include "engines/lp/readers/mps_parser.h"

namespace zt::keld {

class mtx_parser : public lp_parser_base {
public:
    mtx_parser();
    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;
};

class mpsc_parser : public mps_parser {
public:
    mpsc_parser();
    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;
};

class ztlp_parser : public lp_parser_base {
public:
    ztlp_parser();
    bool parse_file_data(const std::string& path) override;
    bool save_data_to_file(const std::string& path) override;
};

} // namespace zt::keld
