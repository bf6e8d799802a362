#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// What the user is to be told (a failure, a refusal, a note), kept as the key of a message of
// the program's texts and the values of its places until a window or a command line puts it into
// words of its language. A value is a plain text (a file, the system's reason, a count) or a
// message itself (a slot's label).
struct Problem {
    std::string Key;  // empty: a plain text
    std::vector<Problem> Values;
    std::string Plain;

    Problem() = default;
    // A plain text, shown as it stands.
    Problem(std::string plain) : Plain(std::move(plain)) {}  // NOLINT: a value is often a text
    Problem(const char* plain) : Plain(plain) {}             // NOLINT
    Problem(std::string key, std::vector<Problem> values)
        : Key(std::move(key)), Values(std::move(values)) {}

    bool Is_Plain() const { return Key.empty(); }
    bool operator==(const Problem&) const = default;
};

using Problems = std::vector<Problem>;

// A problem thrown from deep inside to whoever words it or gives it a file's context. what()
// is its key, for a log: a user is shown the worded problem.
class Problem_Error : public std::runtime_error {
  public:
    explicit Problem_Error(Problem problem)
        : std::runtime_error(problem.Key), Problem_(std::move(problem)) {}
    const Problem& What() const { return Problem_; }

  private:
    Problem Problem_;
};

// A message's pattern (with places "%1" to "%9") by its key, in the language to word in.
using Pattern_Of = std::function<std::string(std::string_view key)>;

// The problem in words: its key's pattern with the places filled by its values, in words too.
std::string Worded(const Problem& problem, const Pattern_Of& pattern_of);

}  // namespace text
