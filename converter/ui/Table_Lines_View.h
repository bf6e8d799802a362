#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "converter/core/conversion/Conversion_Request.h"
#include "converter/core/plot/Cell_Lines.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/view/Plot_Window.h"

namespace converter::ui {

// Shows lines of cells in a read-only table: the first line as the column titles, then a row
// each, the first column to the left and the numbers to the right; texts in the code page of
// charset.
void Show_Table_Lines(QTableWidget& table, const std::vector<Table_Line>& lines, int charset);

// That the recording's last frame is cut and left out of a range's statistics or map (empty for
// whole frames), in the texts' language.
QString Cut_Frame_Text(const Plot_Window_Texts& texts, const Plot_Recording& recording);

// Asks where to save such lines, as .csv or .xlsx, suggesting suggested; a name without an
// ending gets the one of the type chosen. Empty when the user cancels.
QString Choose_Table_File(QWidget* parent, const QString& caption, const QString& suggested);

// Saves heading (lines of UTF-8 text) and lines (texts in the code page of charset) as
// Save_Lines does. What stopped it (a file another program holds, in a conversion's words; one
// that cannot be written, in cannot_save_key's) is said in a message of window in the language
// of the request language, and gives false.
bool Save_Table_Lines(QWidget* window, const QString& path, const std::vector<std::string>& heading,
                      const std::vector<Table_Line>& lines, char field_separator, int charset,
                      const std::string& cannot_save_key, const Conversion_Request& language);

}  // namespace converter::ui
