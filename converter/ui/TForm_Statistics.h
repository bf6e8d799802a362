#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "converter/core/plot/Plot_Columns.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Statistics_Table.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/view/Plot_Window.h"

class QLabel;
class QPushButton;
class QTableWidget;
namespace ui_common {
class Job_Thread;
}

namespace converter::ui {

struct Statistics_Job;

// The statistics of the plot's range, a line per shown channel: least and greatest with where,
// mean and standard deviation, in the channel's decimals. For the whole recording the least and
// greatest come from the summary at once; the rest when a worker has read the frames. Copy puts the
// table on the clipboard as text (tabs between the cells), Save writes it as a .csv or .xlsx.
class TForm_Statistics : public QWidget {
    Q_OBJECT

  public:
    // state is the main window's (language, separators, channels); recording the plot's.
    TForm_Statistics(converter::Converter_State& state, const converter::Plot_Recording& recording,
                     QWidget* parent);
    ~TForm_Statistics() override;

    // Sums up frames [first, first + count) of channels (in frame order); between_marks: the
    // range is the fixed cursors'. A job still running for an earlier range is stopped.
    // second: a recording compared with the plot's, whose frame f stands at frame f + shift:
    // its statistics over the same stretch follow, under its name.
    void Show_Range(const converter::Recording_Summary& summary,
                    const converter::Frame_Reader& reader, std::vector<std::size_t> channels,
                    std::int64_t first, std::int64_t count, bool between_marks,
                    const converter::Plot_Window_Texts& texts,
                    const converter::Plot_Recording* second = nullptr, std::int64_t shift = 0);
    // The worker has summed up the range.
    bool Ready() const { return Ready_; }
    // The table as the clipboard gets it.
    QString Table_Text() const;
    // Writes the table: a workbook for a name ending in ".xlsx", else a .csv table; false after
    // a message naming the file.
    bool Save_To(const QString& path);

  signals:
    void Finished();

  private:
    void Build_Controls();
    void Job_Ended();
    void Show_Lines(const std::vector<converter::Table_Line>& lines);
    void Fit_Table();
    void Choose_File();

    converter::Converter_State& State_;
    const converter::Plot_Recording& Recording_;
    converter::Plot_Window_Texts Texts_;
    std::vector<converter::Table_Line> Lines_;  // the table once the worker is done
    std::string Range_Text_;
    bool Ready_ = false;

    std::shared_ptr<Statistics_Job> Job_;
    ui_common::Job_Thread* Worker_ = nullptr;

    QLabel* Label_Stats_Range_;
    QLabel* Label_Stats_Cut_Frame_;  // the recording's last frame is cut: it is left out
    QTableWidget* Table_Stats_;
    QPushButton* Button_Stats_Copy_;
    QPushButton* Button_Stats_Save_;
    QPushButton* Button_Stats_Close_;
};

}  // namespace converter::ui
