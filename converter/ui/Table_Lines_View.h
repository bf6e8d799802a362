#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "converter/core/plot/Cell_Lines.h"

namespace converter::ui {

// Shows lines of cells in a read-only table: the first line as the column titles, then a row
// each, the first column to the left and the numbers to the right; texts in the code page of
// charset.
void Show_Table_Lines(QTableWidget& table, const std::vector<Table_Line>& lines, int charset);

// Asks where to save such lines, as .csv or .xlsx, suggesting suggested; a name without an
// ending gets the one of the type chosen. Empty when the user cancels.
QString Choose_Table_File(QWidget* parent, const QString& caption, const QString& suggested);

// Saves heading (lines of UTF-8 text) and lines as the type the path's name asks for, replaced
// whole, field_separator between cells, the cells' texts in the code page of charset. When it
// cannot, says so in a message of window with cannot_save ("%1" the file, "%2" the reason, in
// the code page of charset) and gives false.
bool Save_Table_Lines(QWidget* window, const QString& path, const std::vector<std::string>& heading,
                      const std::vector<Table_Line>& lines, char field_separator, int charset,
                      const std::string& cannot_save);

}  // namespace converter::ui
