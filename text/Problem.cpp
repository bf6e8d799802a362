/*
 * Words a message from the inside out: nested values are worded first, through the same
 * pattern_of, then put into their parent's pattern.
 */
#include "text/Problem.h"

#include "text/Text.h"

namespace text {

std::string Worded(const Problem& problem, const Pattern_Of& pattern_of) {
    if (problem.Is_Plain()) {
        return problem.Plain;
    }
    std::vector<std::string> values;
    values.reserve(problem.Values.size());
    for (const Problem& value : problem.Values) {
        values.push_back(Worded(value, pattern_of));
    }
    return Fill_Places(pattern_of(problem.Key), values);
}

}  // namespace text
