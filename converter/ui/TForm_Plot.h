#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "converter/core/plot/Plot_Columns.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/ui/TForm_Statistics.h"
#include "converter/ui/TForm_XY.h"
#include "converter/view/Plot_Window.h"

class QIODevice;
class QLabel;
class QPainter;
class QListWidget;
class QListWidgetItem;
class QResizeEvent;
class QScrollArea;
class QTableWidget;
class QProgressBar;
class QPushButton;
namespace ui_common {
class Job_Thread;
}

namespace converter::ui {

class Plot_Lanes;
struct Summary_Job;

// The plot of the main window's recording: its channels in lanes over time, the value under a
// cursor, and the part on view converted or saved as a picture. The summary of the recording
// is built on a worker while the window already shows; Cancel closes the window.
class TForm_Plot : public QWidget {
    Q_OBJECT

  public:
    // state is the main window's: its configuration, language, options and settings.
    TForm_Plot(converter::Converter_State& state, converter::Plot_Recording recording,
               QWidget* parent);
    ~TForm_Plot() override;

    bool Summary_Ready() const { return Ready_; }
    Plot_Lanes& Lanes() const { return *Lanes_; }
    // The rows on view, numbered as in the whole table.
    std::int64_t First_Row() const;
    std::int64_t Last_Row() const;
    // Writes the lanes as a picture (replaced whole): SVG for a name ending in ".svg" where
    // Svg_Picture says so, else PNG; false after a message naming it.
    bool Save_Picture(const QString& path);
    static bool Svg_Picture(const QString& path);
    // What a saved picture's title says: the recording and the rows shown.
    QString Picture_Title() const;
    // The main window converts: the range cannot be converted meanwhile.
    void Set_Converting(bool converting);
    // After a change of language in the main window.
    void Show_Texts();
    // The statistics of the range (between the fixed cursors when both are set, else the part
    // on view), in a window of their own; null until Statistics is first pressed.
    void Show_Statistics();
    TForm_Statistics* Statistics() const { return Statistics_; }
    // The range's frames as an XY picture and map, in a window of their own (the same range).
    void Show_XY();
    TForm_XY* XY() const { return XY_; }
    // A second recording of the same configuration drawn in the same lanes, aligned at the
    // starts; false after a message naming it. Its summary is built on a worker
    // (Second_Ready). Align puts the second's frame under the cursor at cursor A.
    bool Compare_With(const QString& path);
    bool Second_Ready() const { return Second_Summary_ != nullptr; }
    void Align_At_A();

  signals:
    void Convert_Range(qint64 first_row, qint64 last_row);
    void Summary_Finished();
    void Second_Finished();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The size the window opens at when none is remembered.
    QSize Opening_Size();

  private:
    friend struct Summary_Job;

    void Build_Controls();
    // The frames the statistics and the XY map read: between the fixed cursors when both are
    // set, else those on view.
    struct Tool_Range {
        std::int64_t First = 0;
        std::int64_t Count = 0;
        bool Between_Marks = false;
    };
    Tool_Range Range_For_Tools() const;
    void Apply_Texts();
    void Start_Summary();
    void Summary_Ended();
    void Show_Progress(std::int64_t position, std::int64_t maximum);
    void Show_Partial(std::shared_ptr<const converter::Recording_Summary> part);
    void Show_Lanes();
    void Channel_Toggled(QListWidgetItem* item);
    void Show_Readout();
    void Fit_Readout();
    void Show_Status(const QString& text);
    void Choose_Picture();
    void Paint_Title(QPainter& painter, int width, int height) const;
    bool Write_Png(QIODevice& file) const;
    bool Write_Svg(QIODevice& file) const;
    void Report(const QString& text);

    converter::Converter_State& State_;
    converter::Plot_Recording Recording_;
    converter::Frame_Reader Reader_;
    converter::Plot_Window_Texts Texts_;
    std::vector<std::size_t> Shown_;  // channels on view, in frame order
    bool Converting_ = false;
    bool Ready_ = false;  // the summary is in
    bool Sized_ = false;
    bool Read_Failed_ = false;  // the status says why the readout is empty

    std::shared_ptr<const converter::Recording_Summary> Summary_;  // once it is in
    QPointer<TForm_Statistics> Statistics_;
    QPointer<TForm_XY> XY_;
    // The second recording, its reader and summary; the job that builds the summary.
    std::unique_ptr<converter::Plot_Recording> Second_;
    std::unique_ptr<converter::Frame_Reader> Second_Reader_;
    std::shared_ptr<const converter::Recording_Summary> Second_Summary_;
    ui_common::Job_Thread* Second_Worker_ = nullptr;
    void Show_Compared();
    void Choose_Second();
    std::shared_ptr<Summary_Job> Job_;
    ui_common::Job_Thread* Worker_ = nullptr;

    QPushButton* Button_Plot_Home_;
    QPushButton* Button_Plot_Mark_A_;
    QPushButton* Button_Plot_Mark_B_;
    QPushButton* Button_Plot_Convert_Range_;
    QPushButton* Button_Plot_Save_Picture_;
    QPushButton* Button_Plot_Statistics_;
    QPushButton* Button_Plot_XY_;
    QPushButton* Button_Plot_Compare_;
    QPushButton* Button_Plot_Align_;
    QLabel* Label_Plot_Compared_;  // the second recording and its shift
    QProgressBar* Gauge_Plot_;
    QPushButton* Button_Plot_Cancel_;
    QLabel* Label_Plot_Channels_;
    QListWidget* CheckListBox_Plot_;
    Plot_Lanes* Lanes_;
    QScrollArea* Scroll_Plot_Lanes_;
    QTableWidget* Table_Plot_Readout_;
    QLabel* Label_Plot_Status_;     // a saved picture, or why a frame cannot be read
    QLabel* Label_Plot_Cut_Frame_;  // shown only when the last frame is cut short
};

}  // namespace converter::ui
