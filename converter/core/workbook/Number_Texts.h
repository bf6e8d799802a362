#pragma once

#include "converter/core/table/Sample_Texts.h"

namespace converter {

// The shortest text that reads back as sample / 10^decimals, for every sample of one decimal
// count: a workbook's values.
class Number_Texts : public Sample_Texts {
  public:
    // 10^decimals is exact up to here, so every text has at most five digits and fits a slot.
    static constexpr int Max_Decimals = 22;

    explicit Number_Texts(int decimals);
};

// 10 to the power decimals, as the workbook's numbers are divided by it.
double Decimal_Scale(int decimals);

// The shortest text that reads back as value; at most 24 characters.
char* Write_Shortest(char* out, double value);

}  // namespace converter
