#pragma once

#include <vector>

#include <QStringList>
#include <QTableWidget>

#include "converter/core/plot/Cell_Lines.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

// Shows lines of cells in a read-only table: the first line as the column titles, then a row
// each, the first column to the left and the numbers to the right; texts in the code page of
// charset.
inline void Show_Table_Lines(QTableWidget& table, const std::vector<Table_Line>& lines,
                             int charset) {
    table.clear();
    if (lines.empty()) {
        table.setRowCount(0);
        return;
    }
    const auto columns = static_cast<int>(lines.front().size());
    table.setColumnCount(columns);
    table.setRowCount(static_cast<int>(lines.size()) - 1);
    QStringList titles;
    for (const Table_Cell& title : lines.front()) {
        titles.push_back(ui_common::Shown_Text(title.Text, charset));
    }
    table.setHorizontalHeaderLabels(titles);
    for (int row = 1; row < static_cast<int>(lines.size()); ++row) {
        const Table_Line& line = lines[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem(
                column < static_cast<int>(line.size())
                    ? ui_common::Shown_Text(line[static_cast<std::size_t>(column)].Text, charset)
                    : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(row - 1, column, item);
        }
    }
}

}  // namespace converter::ui
