#pragma once

#include <cstdint>

#include "converter/core/table/Sample_Texts.h"

namespace converter {

// A workbook's number cell for every sample of one decimal count and number style:
// <c s="style"><v>text</v></c>, the text the shortest that reads back as sample / 10^decimals.
// Where one does not fit its slot (many styles and decimals) the table is not Complete.
class Number_Cells : public Sample_Texts<32> {
  public:
    // 10^decimals is exact up to here, so every text has at most five digits.
    static constexpr int Max_Decimals = 22;

    Number_Cells(int decimals, int style);
};

// 10 to the power decimals, as the workbook's numbers are divided by it: exact up to 22.
double Decimal_Scale(int decimals);

// The double nearest to raw / 10^decimals at every count of decimals (past 22 the power of ten
// is no double, and a division by the nearest one can miss).
double Decimal_Value(std::int64_t raw, int decimals);

// The shortest text that reads back as value; at most 24 characters.
char* Write_Shortest(char* out, double value);

}  // namespace converter
