#pragma once

#include <functional>
#include <map>
#include <string>

#include "text/Problem.h"

namespace manager {

// The operations' messages of a language, as UTF-8, by key.
using Message_Texts = std::map<std::string, std::string, std::less<>>;

// The problem in words of the language whose messages are given; a key they lack takes its
// built-in English text (all do without them, as in manager-cli).
std::string Worded(const text::Problem& problem, const Message_Texts& texts = {});

}  // namespace manager
