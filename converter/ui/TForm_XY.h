#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QWidget>

#include "converter/core/plot/Cell_Lines.h"
#include "converter/core/plot/Plot_Columns.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/XY_Map.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/view/Plot_Window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace ui_common {
class Job_Thread;
}

namespace converter::ui {

struct XY_Job;

// The frames of the plot's range as points of one channel against another: each pixel shaded
// by the frames on it, or by their mean of Z (a channel, or the ratio of two); beside it the map,
// Z's mean and the frames over X by Y bins whose edges the user may change. The points and the
// map are made on a worker, from the frames themselves, whenever a choice changes.
class TForm_XY : public QWidget {
    Q_OBJECT

  public:
    // state is the main window's (language, separators, channels); recording the plot's.
    TForm_XY(converter::Converter_State& state, const converter::Plot_Recording& recording,
             QWidget* parent);
    ~TForm_XY() override;

    // Shows frames [first, first + count), channels in the lists (every channel; X and Y first
    // the first two shown ones), edges first round over the summary's extremes.
    void Show_Range(const converter::Recording_Summary& summary,
                    const converter::Frame_Reader& reader, const std::vector<std::size_t>& shown,
                    std::int64_t first, std::int64_t count, bool between_marks,
                    const converter::Plot_Window_Texts& texts);
    // The worker has made the points and the map for the present choices.
    bool Ready() const { return Ready_; }
    // The map as its table's lines (titles first); empty until Ready.
    const std::vector<converter::Table_Line>& Map_Lines() const { return Lines_; }
    // Writes the map: a workbook for a name ending in ".xlsx", else a .csv table; false after a
    // message naming the file.
    bool Save_Map(const QString& path);
    // Writes the picture as PNG; false after a message naming the file.
    bool Save_Picture(const QString& path);
    const QImage& Picture() const { return Picture_; }

  signals:
    void Finished();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Build_Controls();
    void Apply_Texts();
    void Choices_Changed();
    void Start_Job();
    void Job_Ended();
    void Show_Map();
    void Paint_Picture(const converter::XY_Grid& grid);
    // Round edges over the channel's values in the range, as the edges' box shows them.
    QString Default_Edges_Text(std::size_t channel) const;
    // The points' room in the picture as it is laid out now.
    QSize Points_Size() const;

    converter::Converter_State& State_;
    const converter::Plot_Recording& Recording_;
    converter::Plot_Window_Texts Texts_;
    std::vector<converter::Min_Max> Extremes_;  // each channel's over the range, from the summary
    std::int64_t First_ = 0;
    std::int64_t Count_ = 0;
    std::string Range_Text_;
    converter::XY_View View_;
    std::optional<converter::XY_Map> Map_;
    std::vector<converter::Table_Line> Lines_;
    QImage Picture_;
    bool Ready_ = false;
    bool Filling_ = false;  // the lists are being filled: no job for each change

    std::shared_ptr<XY_Job> Job_;
    ui_common::Job_Thread* Worker_ = nullptr;

    QComboBox* ComboBox_XY_X_;
    QComboBox* ComboBox_XY_Y_;
    QComboBox* ComboBox_XY_Z_;
    QComboBox* ComboBox_XY_Divided_By_;
    QLineEdit* Edit_XY_X_Edges_;
    QLineEdit* Edit_XY_Y_Edges_;
    QLabel* Label_XY_X_;
    QLabel* Label_XY_Y_;
    QLabel* Label_XY_Z_;
    QLabel* Label_XY_Divided_By_;
    QLabel* Label_XY_X_Edges_;
    QLabel* Label_XY_Y_Edges_;
    QLabel* Label_XY_Range_;
    QLabel* Label_XY_Cut_Frame_;  // the recording's last frame is cut: it is left out
    QLabel* Picture_XY_;
    QTableWidget* Table_XY_Map_;
    QPushButton* Button_XY_Save_Map_;
    QPushButton* Button_XY_Save_Picture_;
    QPushButton* Button_XY_Close_;
};

}  // namespace converter::ui
