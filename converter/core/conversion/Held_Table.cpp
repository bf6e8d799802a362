/*
 * Turns the reason a table's file is held into a refusal. A free file passes silently, a read-only
 * volume and an office lock file have messages of their own, and the other holds share one.
 */
#include "converter/core/conversion/Held_Table.h"

#include "common/File_Names.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "platform/Files.h"

namespace converter {
void Refuse_If_Held(const std::string& table) {
    const platform::File_Hold hold = platform::Why_File_Is_Held(table);
    if (hold == platform::File_Hold::None) {
        return;
    }
    if (hold == platform::File_Hold::Read_Only_Volume) {
        Fail_Creating("MSG_Read_Only_Volume", {table});
    }
    const text::Problem is_open("MSG_FileIsOpen", {});
    if (hold != platform::File_Hold::Lock_File) {
        Refuse("MSG_Table_Open", {is_open, common::File_Name(table)});
    }
    // Kept: the program may still have the table open. Which one, only the user can tell.
    const std::string lock = platform::Office_Lock_File_Path(platform::Actual_Path(table));
    // Built here and not through Refuse, because it must carry the lock file's path as a field
    // besides the message.
    Conversion_Refused refusal{
        Convert_Status::Refused,
        {"MSG_Table_Locked",
         {is_open, common::File_Name(table), text::Problem("MSG_Lock_File", {lock})}}};
    refusal.Lock_File = lock;
    throw refusal;
}

}  // namespace converter
