#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "converter/core/plot/Plot_Columns.h"
#include "converter/core/plot/Recording_Summary.h"
#include "converter/view/Plot_Scale.h"
#include "converter/view/Plot_Window_Range.h"

class QRubberBand;

namespace converter::ui {

// The plot's drawing: one lane per shown channel, stacked, each with its caption and its own
// scale, over a shared time axis; a cursor that follows the pointer and two fixed cursors.
// Traces are drawn from a few values per pixel column (the summary far out, the frames close
// in). Wheel zooms about the pointer, a drag pans, a drag with Shift or the right button zooms
// to its band; the keys do the same (see keyPressEvent).
class Plot_Lanes : public QWidget {
    Q_OBJECT

  public:
    struct Lane {
        std::size_t Channel = 0;  // entry of the frame
        QString Caption;
        int Decimals = 0;
    };
    struct Texts {
        QString Time_Title;  // the axis with a frequency
        QString Row_Title;   // without one
        QString Reading;     // while the summary is built
        QString No_Channels;
    };

    Plot_Lanes(const converter::Frame_Reader& reader, std::int64_t frequency, char separator,
               QWidget* parent);

    void Set_Texts(const Texts& texts);
    void Set_Lanes(std::vector<Lane> lanes);
    // Null while it is built.
    void Set_Summary(std::shared_ptr<const converter::Recording_Summary> summary);

    const converter::Plot_Window_Range& Range() const { return Range_; }
    void Fit();
    void Zoom(double factor, double anchor);
    void Pan(double frames);
    void Show_Frames(double first, double end);

    // A second recording of the same configuration drawn in the same lanes in a lighter shade,
    // its frame f at frame f + Shift of the first (aligned at their starts: shift 0). Null:
    // none. A drag with Ctrl shifts it.
    void Set_Second(const converter::Frame_Reader* reader,
                    std::shared_ptr<const converter::Recording_Summary> summary);
    bool Has_Second() const { return Second_Summary_ != nullptr; }
    std::int64_t Shift() const { return Shift_; }
    void Set_Shift(std::int64_t shift);

    std::optional<std::int64_t> Cursor() const { return Cursor_; }
    std::optional<std::int64_t> Mark(int which) const { return Marks_[which]; }
    void Set_Cursor(std::int64_t frame);
    // Fixes cursor A (0) or B (1) where the cursor stands (put in the middle of the view when
    // there is none).
    void Fix_Mark(int which);

    // The least height of a lane: its caption and a trace with a scale mark that can be read.
    int Least_Lane_Height() const;
    // Room for every lane at its least height, the scales and the time axis: below it the lanes
    // scroll (in the plot window's scroll area) rather than shrink.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The lanes' area and a lane's band in it, in the widget's pixels.
    QRect Plot_Area() const;
    QRect Lane_Band(std::size_t lane) const;
    // The frame under a pixel column of the plot area.
    std::int64_t Frame_At_X(int x) const;

  signals:
    void Cursor_Moved();
    void Shift_Changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Take_Scales();
    void Draw_Lane(QPainter& painter, std::size_t lane,
                   const std::vector<converter::Min_Max>* extents,
                   const std::vector<std::int16_t>* frames, std::int64_t from,
                   const std::vector<converter::Min_Max>* second) const;
    // A trace from a few values per pixel column, a vertical line each; a value v at height
    // foot - (v - least) * per_unit.
    static void Draw_Extents(QPainter& painter, const QRect& band,
                             const std::vector<converter::Min_Max>& extents, int foot, double least,
                             double per_unit);
    void Draw_Time_Axis(QPainter& painter) const;
    void Draw_Cursor(QPainter& painter, std::int64_t frame, const QColor& color,
                     const QString& name) const;
    // The x of a frame in the plot area (or a lane's band, which spans the same columns).
    double X_Of_Frame(const QRect& area, double frame) const;
    converter::Value_Range Scale_Of(std::size_t lane) const;

    const converter::Frame_Reader& Reader_;
    std::int64_t Frequency_;
    char Separator_;
    Texts Texts_;
    std::vector<Lane> Lanes_;
    std::vector<converter::Value_Range> Scales_;  // each lane's whole range, once the summary is in
    std::shared_ptr<const converter::Recording_Summary> Summary_;
    const converter::Frame_Reader* Second_Reader_ = nullptr;
    std::shared_ptr<const converter::Recording_Summary> Second_Summary_;
    std::int64_t Shift_ = 0;
    bool Shifting_ = false;    // the drag shifts the second recording
    double Shift_Drag_ = 0.0;  // frames dragged and not shifted yet
    converter::Plot_Window_Range Range_;
    std::optional<std::int64_t> Cursor_;
    std::optional<std::int64_t> Marks_[2];
    // A drag: where it started, and whether it draws a band rather than pans.
    std::optional<QPoint> Drag_From_;
    int Drag_Last_X_ = 0;
    bool Banding_ = false;
    QRubberBand* Band_ = nullptr;
};

}  // namespace converter::ui
