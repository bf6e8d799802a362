/*
 * Turns lines of cells into something the user can see or keep: a filled table widget, or a file
 * at a path picked in a dialog. Showing and saving take the same lines and charset, but each
 * converts the texts for itself, so neither has to run before the other. The path picker yields
 * only a name; writing is a separate call.
 */
#include "converter/ui/Table_Lines_View.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/settings/Settings_File.h"
#include "platform/Code_Page.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

using namespace ui_common;

void Show_Table_Lines(QTableWidget& table, const std::vector<Table_Line>& lines, int charset) {
    // Drops the cells and titles but keeps the table's size, so the empty case must still set the
    // rows to zero.
    table.clear();
    if (lines.empty()) {
        table.setRowCount(0);
        return;
    }
    // The title line fixes the width: a shorter line is filled up with blank cells, and cells
    // beyond it are not shown.
    const auto columns = static_cast<int>(lines.front().size());
    table.setColumnCount(columns);
    table.setRowCount(static_cast<int>(lines.size()) - 1);
    QStringList titles;
    for (const Table_Cell& title : lines.front()) {
        titles.push_back(Shown_Text(title.Text, charset));
    }
    table.setHorizontalHeaderLabels(titles);
    for (int row = 1; row < static_cast<int>(lines.size()); ++row) {
        const Table_Line& line = lines[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem(
                column < static_cast<int>(line.size())
                    ? Shown_Text(line[static_cast<std::size_t>(column)].Text, charset)
                    : QString());
            // Without Qt::ItemIsEditable a cell can be selected but not typed over.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(row - 1, column, item);
        }
    }
}

QString Cut_Frame_Text(const Plot_Window_Texts& texts, const Plot_Recording& recording) {
    if (recording.Cut_Frame_Samples == 0) {
        return {};
    }
    return Shown_Text(texts.Cut_Frame_Left_Out, texts.Language_Charset)
        .arg(QString::number(recording.Cut_Frame_Samples), QString::number(recording.Entries));
}

QString Choose_Table_File(QWidget* parent, const QString& caption, const QString& suggested) {
    QString chosen;
    QString path = QFileDialog::getSaveFileName(
        parent, caption, suggested, QStringLiteral("CSV (*.csv);;Excel (*.xlsx)"), &chosen);
    // Any suffix counts as an ending: "run.5" stays as typed, while "run" becomes "run.csv" or
    // "run.xlsx".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += chosen.startsWith(QStringLiteral("Excel")) ? QStringLiteral(".xlsx")
                                                           : QStringLiteral(".csv");
    }
    return path;
}

bool Save_Table_Lines(QWidget* window, const QString& path, const std::vector<std::string>& heading,
                      const std::vector<Table_Line>& lines, char field_separator, int charset,
                      const std::string& cannot_save_key, const Conversion_Request& language) {
    const std::uint16_t code_page = platform::Code_Page_Of_Charset(charset);
    const auto problem = Save_Lines(Path_Text(path), heading, Lines_In_UTF8(lines, code_page),
                                    field_separator, code_page, cannot_save_key);
    if (problem) {
        Show_Message(window, window->windowTitle(), Shown_UTF8(Worded(language, *problem)));
    }
    return !problem;
}

}  // namespace converter::ui
