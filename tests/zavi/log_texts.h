#pragma once
// The texts of a host program's log lines, as the tests of its answer lines read them.
#include <string>
#include <vector>

namespace zavi_test {

// The text of every log line after its module tag ("(time){LEVEL}|[zavi] text"), without the
// line end; lines without a tag are left out.
inline std::vector<std::string> log_texts(const std::string& output) {
    std::vector<std::string> texts;
    size_t begin = 0;
    while (begin < output.size()) {
        size_t end = output.find('\n', begin);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tag = line.find("}|[");
        const size_t at = tag == std::string::npos ? std::string::npos : line.find("] ", tag);
        if (at != std::string::npos) texts.push_back(line.substr(at + 2));
    }
    return texts;
}

} // namespace zavi_test
