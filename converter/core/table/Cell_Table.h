#pragma once

#include "converter/core/table/Sample_Texts.h"

namespace converter {

// Every table cell (fixed-point text and field separator) of one decimal count.
class Cell_Table : public Sample_Texts<16> {
  public:
    static constexpr int Max_Decimals = 9;  // longest cell "-0.000032768" and separator fit

    Cell_Table(int decimals, char decimal_separator, char field_separator);
};

}  // namespace converter
