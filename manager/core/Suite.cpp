#include "manager/core/Suite.h"

#include "manager/core/Manager_Texts.h"
#include "text/Text.h"

namespace manager {

std::string Slot_Label(const Suite& suite, std::uint8_t slot) {
    return Message(suite, "MNG_MSG_Slot", {std::to_string(slot), suite.App_Data[slot].Name});
}

std::string Message(const Suite& suite, std::string_view key,
                    const std::vector<std::string>& values) {
    std::string_view pattern = key;
    if (const auto found = suite.Texts.find(key); found != suite.Texts.end()) {
        pattern = found->second;
    } else {
        for (const auto& [built_in_key, text] : MNG_Message_Texts) {
            if (built_in_key == key) {
                pattern = text;
            }
        }
    }
    return text::Fill_Places(pattern, values);
}

}  // namespace manager
