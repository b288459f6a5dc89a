#pragma once
// Fixture of the witness tests: the model tests' service root, temporary folder and console
// capture, plus reading a written file back.
#include <fstream>
#include <sstream>
#include <string>

#include "../model/model_test_env.h"

namespace witness_test {

class env : public model_test::env {
protected:
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace witness_test
