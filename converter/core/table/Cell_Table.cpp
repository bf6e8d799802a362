#include "converter/core/table/Cell_Table.h"

#include "converter/core/table/Fixed_Point.h"

namespace converter {

// Sign, "0", separator and the decimals, then the field separator, before the length byte.
static_assert(3 + Cell_Table::Max_Decimals + 1 <= Cell_Table::Slot_Size - 1);

Cell_Table::Cell_Table(int decimals, char decimal_separator, char field_separator)
    : Sample_Texts<16>([=](std::int16_t sample, char* out) {
          std::size_t length = Format_Fixed_Point(out, sample, decimals, decimal_separator);
          out[length++] = field_separator;
          return length;
      }) {}

}  // namespace converter
