/*
 * Turns a problem into words by giving text::Worded a key lookup that tries the language's
 * messages, then the built-in English table, and at last returns the key itself.
 */
#include "manager/core/Manager_Messages.h"

#include "manager/core/Manager_Texts.h"

namespace manager {

std::string Worded(const text::Problem& problem, const Message_Texts& texts) {
    return text::Worded(problem, [&texts](std::string_view key) {
        if (const auto found = texts.find(key); found != texts.end()) {
            return found->second;
        }
        for (const auto& [built_in_key, text] : MNG_Message_Texts) {
            if (built_in_key == key) {
                return std::string(text);
            }
        }
        return std::string(key);
    });
}

}  // namespace manager
