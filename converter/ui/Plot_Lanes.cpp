/*
 * Draws recordings as stacked lanes over a shared time axis and turns wheel, mouse and keys into
 * changes of the visible range, the cursor, two marks and the second recording's shift. The
 * setters and input handlers store state and ask for a repaint; paintEvent works out the picture
 * from that state each time. Lane scales are the exception: they are computed ahead from the lanes
 * and summaries, so whatever replaces either must go through Take_Scales. Drawing and hit testing
 * share Plot_Area and Range_, which keeps traces, ticks, cursors and pointer positions on the same
 * columns.
 */
#include "converter/ui/Plot_Lanes.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include "converter/view/Plot_Scale.h"

namespace converter::ui {
namespace {

constexpr int Margin = 6;
constexpr double Wheel_Step = 0.8;  // the span after one notch of the wheel
constexpr int Band_Least = 4;       // pixels: a shorter drag with Shift is a click

// Taken by lane index modulo the table's size, so a ninth lane starts again with the first colour.
// Trace and caption use the same index and therefore match.
const QColor Trace_Colours[] = {
    QColor(0, 90, 190),  QColor(200, 40, 30), QColor(20, 130, 40), QColor(150, 60, 170),
    QColor(200, 110, 0), QColor(0, 130, 140), QColor(90, 90, 90),  QColor(170, 30, 110),
};

// The length is passed along, so the text need not end at its first null byte. The bytes are read
// as UTF-8.
QString Shown(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The reader is held by reference and read again while painting, so it must outlive the widget.
Plot_Lanes::Plot_Lanes(const Frame_Reader& reader, std::int64_t frequency, char separator,
                       QWidget* parent)
    : QWidget(parent),
      Reader_(reader),
      Frequency_(frequency),
      Separator_(separator),
      Range_(reader.Frames()) {
    setObjectName(QStringLiteral("Plot_Lanes"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // follow a free pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // widget itself, which it does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

void Plot_Lanes::Set_Texts(const Texts& texts) {
    Texts_ = texts;
    update();
}

void Plot_Lanes::Set_Lanes(std::vector<Lane> lanes) {
    Lanes_ = std::move(lanes);
    // The minimum height depends on the number of lanes, so the surrounding layout must ask for it
    // again.
    updateGeometry();
    Take_Scales();
}

void Plot_Lanes::Set_Summary(std::shared_ptr<const Recording_Summary> summary) {
    Summary_ = std::move(summary);
    Take_Scales();
}

// Keeps Scales_ either empty, while there is no summary, or with one entry per lane in lane order.
// Draw_Lane relies on this: it draws no trace for a lane that has no scale. Must run after a
// change of lanes or of either summary.
void Plot_Lanes::Take_Scales() {
    Scales_.clear();
    if (Summary_) {
        for (std::size_t lane = 0; lane < Lanes_.size(); ++lane) {
            Scales_.push_back(Scale_Of(lane));
        }
    }
    update();
}

// A lane's scale is its channel's whole range, so that it stays put while the view moves.
Value_Range Plot_Lanes::Scale_Of(std::size_t lane) const {
    // Without a block there is no last index to ask for, so a placeholder range stands in.
    if (!Summary_ || Summary_->Blocks(0) == 0) {
        return {0, 1};
    }
    Min_Max scale = Summary_->Range(Lanes_[lane].Channel, 0, Summary_->Blocks(0) - 1);
    // Both recordings on one scale, so that their values compare by height.
    if (Second_Summary_ && Second_Summary_->Blocks(0) > 0) {
        const Min_Max second =
            Second_Summary_->Range(Lanes_[lane].Channel, 0, Second_Summary_->Blocks(0) - 1);
        scale.Min = std::min(scale.Min, second.Min);
        scale.Max = std::max(scale.Max, second.Max);
    }
    return Lane_Range(scale.Min, scale.Max);
}

// The reader is kept only together with a summary, and neither is owned through the raw pointer,
// so the reader must outlive its use here. A new second recording starts aligned with the first,
// and the scales are taken again because they span both.
void Plot_Lanes::Set_Second(const Frame_Reader* reader,
                            std::shared_ptr<const Recording_Summary> summary) {
    // Tests summary before the next line moves it away; in the other order it would be null here.
    Second_Reader_ = summary ? reader : nullptr;
    Second_Summary_ = std::move(summary);
    Shift_ = 0;
    Take_Scales();
    emit Shift_Changed();
}

void Plot_Lanes::Set_Shift(std::int64_t shift) {
    Shift_ = shift;
    update();
    emit Shift_Changed();
    emit Cursor_Moved();  // the readout's second values
}

void Plot_Lanes::Fit() {
    Range_.Fit();
    update();
}

// The callers here pass a factor below 1 to zoom in and above 1 to zoom out, with the anchor as a
// fraction of the plot's width from 0 to 1.
void Plot_Lanes::Zoom(double factor, double anchor) {
    Range_.Zoom(factor, anchor);
    update();
}

// A positive number moves the view to later frames, a negative one to earlier frames.
void Plot_Lanes::Pan(double frames) {
    Range_.Pan(frames);
    update();
}

void Plot_Lanes::Show_Frames(double first, double end) {
    Range_.Show(first, end);
    update();
}

void Plot_Lanes::Set_Cursor(std::int64_t frame) {
    // An empty recording has no frame to stand on, and the clamp below would get an upper bound of
    // -1 under its lower bound of 0.
    if (Reader_.Frames() == 0) {
        return;
    }
    frame = std::clamp<std::int64_t>(frame, 0, Reader_.Frames() - 1);
    // The keys move the view along with the cursor.
    const auto at = static_cast<double>(frame);
    // Pans just far enough for the whole frame to be in view. With the view from 100 to 200, frame
    // 200 reaches to 201 and pans by 1, while frame 95 pans by -5.
    if (at < Range_.First()) {
        Range_.Pan(at - Range_.First());
    } else if (at + 1.0 > Range_.End()) {
        Range_.Pan(at + 1.0 - Range_.End());
    }
    Cursor_ = frame;
    update();
    emit Cursor_Moved();
}

// The number indexes Marks_ directly, so it must be 0 or 1. Cursor_Moved is also what announces a
// changed mark.
void Plot_Lanes::Fix_Mark(int which) {
    if (!Cursor_) {
        Set_Cursor(static_cast<std::int64_t>(Range_.Frame_At(0.5)));
    }
    // Tested again because Set_Cursor leaves the cursor unset when the recording is empty.
    if (Cursor_) {
        Marks_[which] = Cursor_;
        update();
        emit Cursor_Moved();
    }
}

// Draw_Lane takes one text line off the top and Margin off the foot. With a line spacing of 16
// this gives 70 pixels, of which 48, three lines, are left for the trace.
int Plot_Lanes::Least_Lane_Height() const {
    // A caption line and three lines of trace, the room one scale mark takes.
    return 4 * fontMetrics().lineSpacing() + Margin;
}

QSize Plot_Lanes::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The height that Plot_Area leaves out above and below the lanes: one Margin on top, two text
    // lines and two Margins at the foot. The two must change together, or the lanes fall short of
    // their least height.
    const int axis = 2 * metrics.lineSpacing() + 3 * Margin;
    const auto count = static_cast<int>(std::max<std::size_t>(Lanes_.size(), 1));
    // A band is the area's height shared out in whole pixels: one pixel a lane to spare.
    return QSize(320, axis + count * (Least_Lane_Height() + 1)).expandedTo(QSize(320, 200));
}

QSize Plot_Lanes::sizeHint() const {
    return minimumSizeHint().expandedTo(QSize(600, 300));
}

// The left gutter is sized by a sample label, and the foot holds the tick labels and the axis
// title. Width and height are at least 1 even in a tiny widget, because other methods divide by
// the area's width.
QRect Plot_Lanes::Plot_Area() const {
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("-00000.00")) + 2 * Margin;
    const int bottom = 2 * metrics.lineSpacing() + 2 * Margin;
    return QRect(left, Margin, std::max(1, width() - left - Margin),
                 std::max(1, height() - Margin - bottom));
}

QRect Plot_Lanes::Lane_Band(std::size_t lane) const {
    const QRect area = Plot_Area();
    const auto count = static_cast<int>(std::max<std::size_t>(Lanes_.size(), 1));
    // Multiplies before dividing, so that the leftover pixels are spread over the lanes and each
    // band starts where the one before ends. A height of 100 with three lanes gives tops at 0, 33
    // and 66 and heights of 33, 33 and 34.
    const int top = area.top() + area.height() * static_cast<int>(lane) / count;
    const int bottom = area.top() + area.height() * (static_cast<int>(lane) + 1) / count;
    return QRect(area.left(), top, area.width(), bottom - top);
}

// Frame f covers the positions from f up to f + 1, hence the floor. An x outside the plot area is
// still mapped, then held to the recording's frames; an empty recording gives 0.
std::int64_t Plot_Lanes::Frame_At_X(int x) const {
    const QRect area = Plot_Area();
    const double fraction = static_cast<double>(x - area.left()) / area.width();
    const auto frame = static_cast<std::int64_t>(std::floor(Range_.Frame_At(fraction)));
    return std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(Reader_.Frames() - 1, 0));
}

// The inverse of the mapping in Frame_At_X, left unrounded. With the view from 100 to 200 on an
// area at x 60 and 400 wide, frame 150 lands at 260. Callers add 0.5 to reach the middle of a
// frame.
double Plot_Lanes::X_Of_Frame(const QRect& area, double frame) const {
    return area.left() + (frame - Range_.First()) / Range_.Span() * area.width();
}

// Paints from the back to the front: lanes, message, time axis, marks, cursor, captions and the
// focus frame. A read that throws is caught and shown as text, so that the rest of the plot is
// still painted.
void Plot_Lanes::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    const QRect area = Plot_Area();
    if (Lanes_.empty()) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, Texts_.No_Channels);
        Draw_Time_Axis(painter);
        return;
    }
    // In lane order, so that the extents that come back can be indexed by lane.
    std::vector<std::size_t> channels;
    for (const Lane& lane : Lanes_) {
        channels.push_back(lane.Channel);
    }
    std::vector<std::vector<Min_Max>> extents;
    std::vector<std::int16_t> frames;
    std::int64_t from = 0;
    QString problem;
    try {
        // Switches to single frames once each has at least four pixels: an area 800 wide does so
        // at a span of 200 frames or less.
        if (Summary_ && Range_.Span() * 4.0 <= area.width()) {
            // Close in, a line through the frames themselves.
            from = static_cast<std::int64_t>(std::floor(Range_.First()));
            const auto to = static_cast<std::int64_t>(std::ceil(Range_.End()));
            // The range was rounded outwards so that frames cut by the view's edges are read too.
            // A view from 10.3 to 20.6 reads 11 frames, 10 to 20.
            frames = Reader_.Read(from, to - from);
        } else if (Summary_) {
            extents = Column_Extents(*Summary_, Reader_, channels, Range_.First(), Range_.End(),
                                     static_cast<std::size_t>(area.width()));
        }
    } catch (const std::exception& error) {
        problem = Shown(error.what());  // the recording cannot be read here now
    }
    std::vector<std::vector<Min_Max>> second;
    // Has its own try, so that a failure in one recording does not keep the other from being
    // drawn. If both fail, this later message is the one shown.
    try {
        if (Second_Summary_ && Second_Reader_ != nullptr) {
            const auto shift = static_cast<double>(Shift_);
            // The view is moved into the second recording's own frames: with a shift of 50, a view
            // from 100 to 200 asks for its frames 50 to 150.
            second =
                Column_Extents(*Second_Summary_, *Second_Reader_, channels, Range_.First() - shift,
                               Range_.End() - shift, static_cast<std::size_t>(area.width()));
            // Columns before its first frame or past its last show nothing of it.
            const double per_column = Range_.Span() / area.width();
            const auto total = static_cast<double>(Second_Reader_->Frames());
            for (std::size_t column = 0; column < static_cast<std::size_t>(area.width());
                 ++column) {
                const double start =
                    Range_.First() - shift + per_column * static_cast<double>(column);
                // With half a frame per column, a view from 0 and a shift of 10, column 0 starts
                // at frame -10. Columns 0 to 19 end at or before frame 0 and are blanked; column
                // 20 is the first to show anything.
                if (start + per_column <= 0.0 || start >= total) {
                    for (auto& lane : second) {
                        lane[column] = No_Extent;
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        problem = Shown(error.what());
    }
    for (std::size_t lane = 0; lane < Lanes_.size(); ++lane) {
        // Null stands for nothing to draw. The frames are handed whole to each lane, which picks
        // its own channel out of them, while the extents are already split by lane.
        Draw_Lane(painter, lane, extents.empty() ? nullptr : &extents[lane],
                  frames.empty() ? nullptr : &frames, from,
                  second.empty() ? nullptr : &second[lane]);
    }
    // The text also stays while the summary covers fewer frames than the reader has, drawn over
    // whatever traces are there already.
    if (!Summary_ || Summary_->Frames() < Reader_.Frames() || !problem.isEmpty()) {
        painter.setPen(palette().text().color());
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         problem.isEmpty() ? Texts_.Reading : problem);
    }
    Draw_Time_Axis(painter);
    const QColor mark_colours[] = {QColor(0, 120, 0), QColor(180, 0, 0)};
    const QString mark_names[] = {QStringLiteral("A"), QStringLiteral("B")};
    for (int which = 0; which < 2; ++which) {
        if (Marks_[which]) {
            Draw_Cursor(painter, *Marks_[which], mark_colours[which], mark_names[which]);
        }
    }
    if (Cursor_) {
        Draw_Cursor(painter, *Cursor_, palette().text().color(), QString());
    }
    // Captions last, without a background: above the trace's room, they hide no trace, and the
    // cursors show through.
    for (std::size_t lane = 0; lane < Lanes_.size(); ++lane) {
        const QRect band = Lane_Band(lane);
        QRect caption = fontMetrics().boundingRect(Lanes_[lane].Caption);
        caption.moveTopLeft(band.topLeft() + QPoint(Margin, 1));
        // Cut to the band, so that a long caption does not spill into a neighbouring lane or past
        // the plot's edge.
        caption = caption.adjusted(-2, 0, 2, 0).intersected(band.adjusted(1, 1, -1, 0));
        painter.setPen(Trace_Colours[lane % std::size(Trace_Colours)]);
        painter.drawText(caption, Qt::AlignCenter, Lanes_[lane].Caption);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // A rectangle drawn with a one-pixel pen comes out one pixel larger than its size, so
        // without the -1 the right and bottom lines would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Draws one lane's frame, scale marks and traces. When both frames and extents are given, the
// frames win; the second recording is drawn from extents at either zoom.
void Plot_Lanes::Draw_Lane(QPainter& painter, std::size_t lane, const std::vector<Min_Max>* extents,
                           const std::vector<std::int16_t>* frames, std::int64_t from,
                           const std::vector<Min_Max>* second) const {
    const QRect band = Lane_Band(lane);
    const QFontMetrics metrics = fontMetrics();
    // The trace's room: below the caption, above the band's foot.
    const QRect room = band.adjusted(0, metrics.lineSpacing(), 0, -Margin);
    const QColor grid = palette().mid().color();
    painter.setPen(grid);
    // The lower line falls on the first pixel row of the next band, so neighbouring lanes share
    // one border.
    painter.drawRect(band.adjusted(0, 0, -1, 0));
    const Lane& shown = Lanes_[lane];
    const QColor colour = Trace_Colours[lane % std::size(Trace_Colours)];
    // Without a scale, or with no room to spread values over, the lane keeps just its border, and
    // its caption from paintEvent.
    if (room.height() < 2 || Scales_.size() <= lane) {
        return;
    }
    const Value_Range scale = Scales_[lane];
    const double least = scale.Low;
    // The lowest value sits on the room's last pixel row and the highest on its first. A room 101
    // high with a scale from 0 to 1000 gives 0.1 pixels per unit, so 500 stands 50 pixels above
    // the foot. High must differ from Low, or this divides by zero.
    const double per_unit = (room.height() - 1) / (static_cast<double>(scale.High) - least);
    const auto y_of = [&](double value) {
        return static_cast<int>(std::lround(room.bottom() - (value - least) * per_unit));
    };
    // The scale's marks, two text lines and more apart, and at least two; each with a light
    // grid line across the band.
    const int count = std::max(2, room.height() / (2 * metrics.lineSpacing()));
    // The light grid line is mixed with the ground beforehand: with a see-through pen Qt blends
    // each of the line's pixels as a span of its own and hands the spans to its threads by the
    // hundred, which took most of a redraw.
    const QColor ground = palette().base().color();
    // Weights of 70 and 185 out of 255, with 127 added to round to the nearest. A line value of
    // 160 on a ground of 255 gives 58502 / 255, which is 229.
    const auto mixed = [](int line, int under) { return (line * 70 + under * 185 + 127) / 255; };
    const QColor light(mixed(grid.red(), ground.red()), mixed(grid.green(), ground.green()),
                       mixed(grid.blue(), ground.blue()));
    // Starting just under the band lets the first label reach down to the band's foot. The test
    // below depends on the ticks coming in rising order of value.
    int last_label_top = band.bottom() + 1;  // labels go up from the lowest
    for (const Plot_Tick& tick :
         Value_Ticks(scale.Low, scale.High, shown.Decimals, count, Separator_)) {
        const int y = y_of(tick.Position);
        painter.setPen(light);
        painter.drawLine(band.left() + 1, y, band.right() - 1, y);
        painter.setPen(grid);
        painter.drawLine(band.left() - 3, y, band.left(), y);
        // A label that would leave the band or touch the one below is left out.
        const QRect label(0, y - metrics.height() / 2, band.left() - Margin, metrics.height());
        if (label.top() < band.top() || label.bottom() > band.bottom() ||
            label.bottom() >= last_label_top) {
            // The tick and its grid line are drawn by now; just the text is dropped.
            continue;
        }
        last_label_top = label.top();
        painter.setPen(palette().text().color());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Shown(tick.Label));
    }
    // Keeps traces and sample squares off the border and out of the other lanes. It has to be
    // lifted at the end, because the same painter goes on to the next lane and the axis.
    painter.setClipRect(band.adjusted(1, 1, -1, -1));
    if (second != nullptr) {
        // Under the first recording's trace, in its colour made light.
        painter.setPen(QColor::fromHsv(colour.hsvHue(), std::max(colour.hsvSaturation() / 3, 40),
                                       std::min(255, colour.value() + 90)));
        Draw_Extents(painter, band, *second, room.bottom(), least, per_unit);
    }
    painter.setPen(colour);
    const std::size_t n = Reader_.Channels();
    if (frames != nullptr) {
        // Counted from what was actually read, which may differ from the number of frames asked
        // for.
        const auto count_frames = static_cast<std::int64_t>(frames->size() / n);
        QPolygon line;
        for (std::int64_t i = 0; i < count_frames; ++i) {
            // The values of a frame lie side by side, one per channel: with four channels, channel
            // 2 of frame 3 is at index 14.
            const std::int16_t value = (*frames)[static_cast<std::size_t>(i) * n + shown.Channel];
            line << QPoint(static_cast<int>(
                               std::lround(X_Of_Frame(band, static_cast<double>(from + i) + 0.5))),
                           y_of(value));
        }
        painter.drawPolyline(line);
        // A square of three by three pixels centred on each sample. The const view keeps the loop
        // from detaching the polygon's shared data.
        for (const QPoint& point : std::as_const(line)) {
            painter.drawRect(point.x() - 1, point.y() - 1, 2, 2);
        }
    } else if (extents != nullptr) {
        Draw_Extents(painter, band, *extents, room.bottom(), least, per_unit);
    }
    painter.setClipping(false);
}

// Works for either recording, with one extent per pixel column from the band's left edge. The
// scale comes in from Draw_Lane, so these traces line up with its ticks.
void Plot_Lanes::Draw_Extents(QPainter& painter, const QRect& band,
                              const std::vector<Min_Max>& extents, int foot, double least,
                              double per_unit) {
    const auto y_of = [&](double value) {
        return static_cast<int>(std::lround(foot - (value - least) * per_unit));
    };
    // A vertical line per column, reaching the column before so that the trace has no gaps.
    QVector<QLine> lines;
    lines.reserve(static_cast<qsizetype>(extents.size()));
    int previous_low = 0;
    int previous_high = 0;
    bool joined = false;  // the column before has a line to join
    for (std::size_t column = 0; column < extents.size(); ++column) {
        // A minimum above the maximum marks an empty column. The next filled column then starts
        // afresh instead of being joined across the gap.
        if (extents[column].Min > extents[column].Max) {
            joined = false;  // not summarized yet, or no frame there
            continue;
        }
        int high = y_of(extents[column].Max);
        int low = y_of(extents[column].Min);
        const int x = band.left() + static_cast<int>(column);
        if (joined) {
            // Pixel y grows downwards, so high is the smaller number. If the column before ran
            // from 40 to 50 and this one from 60 to 70, the line is drawn from 50 to 70 and meets
            // it.
            const int top = std::min(high, previous_low);
            const int bottom = std::max(low, previous_high);
            // Remembers the column's own ends, before they are stretched. Keeping the stretched
            // ones would carry the lengthening on from column to column.
            previous_low = low;
            previous_high = high;
            high = top;
            low = bottom;
        } else {
            previous_low = low;
            previous_high = high;
            joined = true;
        }
        lines.append(QLine(x, high, x, low));
    }
    painter.drawLines(lines);
}

void Plot_Lanes::Draw_Time_Axis(QPainter& painter) const {
    const QRect area = Plot_Area();
    const QFontMetrics metrics = fontMetrics();
    // Allows each tick three times the width of a sample label. An area 600 wide with labels of 50
    // asks for 4 ticks, and a very narrow one still asks for 1.
    const int count =
        std::max(1, area.width() / (3 * metrics.horizontalAdvance(QStringLiteral("0000.000"))));
    painter.setPen(palette().text().color());
    for (const Plot_Tick& tick :
         Time_Ticks(Range_.First(), Range_.End(), Frequency_, count, Separator_)) {
        // At the middle of its frame, where the frame's sample and the cursor stand.
        const int x = static_cast<int>(std::lround(X_Of_Frame(area, tick.Position + 0.5)));
        // A tick whose frame middle lies outside the area is skipped, so its label does not appear
        // beside the plot.
        if (x < area.left() || x > area.right()) {
            continue;
        }
        painter.setPen(palette().mid().color());
        painter.drawLine(x, area.bottom() + 1, x, area.bottom() + 4);
        painter.setPen(palette().text().color());
        const QString label = Shown(tick.Label);
        const int half = metrics.horizontalAdvance(label) / 2;
        painter.drawText(x - half, area.bottom() + 4 + metrics.ascent(), label);
    }
    // Without a positive frequency the axis is titled as rows instead of time.
    const QString title = Frequency_ > 0 ? Texts_.Time_Title : Texts_.Row_Title;
    painter.drawText(QRect(area.left(), area.bottom() + 4 + metrics.lineSpacing(), area.width(),
                           metrics.lineSpacing()),
                     Qt::AlignHCenter | Qt::AlignTop, title);
}

// A name makes the line dashed and labels it at its foot; the moving cursor passes an empty name
// and is solid. Draws nothing when the frame is scrolled out of view.
void Plot_Lanes::Draw_Cursor(QPainter& painter, std::int64_t frame, const QColor& color,
                             const QString& name) const {
    const QRect area = Plot_Area();
    const int x = static_cast<int>(std::lround(X_Of_Frame(area, static_cast<double>(frame) + 0.5)));
    if (x < area.left() || x > area.right()) {
        return;
    }
    painter.setPen(QPen(color, 1, name.isEmpty() ? Qt::SolidLine : Qt::DashLine));
    painter.drawLine(x, area.top(), x, area.bottom());
    if (!name.isEmpty()) {
        painter.drawText(x + 3, area.bottom() - 3, name);
    }
}

void Plot_Lanes::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 for one notch of a common wheel, and finer devices send parts of that. A
    // purely sideways movement gives 0 here and changes nothing.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) {
        return;
    }
    const QRect area = Plot_Area();
    // Held to the plot, so that the wheel over the scale labels zooms about the left edge.
    const double anchor =
        std::clamp((event->position().x() - area.left()) / area.width(), 0.0, 1.0);
    // As a power, several small turns add up to the same zoom as one large turn. Two notches
    // forward leave 0.64 of the span, and one notch back makes it 1.25 times as wide.
    Zoom(std::pow(Wheel_Step, notches), anchor);
    // An accepted event is not passed on to the parent, so a scroll area around the widget does
    // not scroll as well.
    event->accept();
}

void Plot_Lanes::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (Band_ != nullptr) {
        Band_->hide();  // a band another button's press broke off
    }
    Drag_From_ = event->position().toPoint();
    Drag_Last_X_ = Drag_From_->x();
    // What the drag does is settled here and holds until the release, even if the modifier keys
    // change meanwhile. The band takes precedence over the shift, and a left drag that is neither
    // pans.
    Banding_ = event->button() == Qt::RightButton ||
               (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    Shifting_ = !Banding_ && Second_Summary_ && event->button() == Qt::LeftButton &&
                (event->modifiers() & Qt::ControlModifier);
    Shift_Drag_ = 0.0;
    if (Banding_) {
        if (Band_ == nullptr) {
            // Made on the first band drag and reused afterwards; as its parent, the widget deletes
            // it.
            Band_ = new QRubberBand(QRubberBand::Rectangle, this);
        }
        const QRect area = Plot_Area();
        Band_->setGeometry(QRect(Drag_From_->x(), area.top(), 1, area.height()));
        Band_->show();
    }
}

void Plot_Lanes::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (Drag_From_ && Banding_) {
        const QRect area = Plot_Area();
        Band_->setGeometry(QRect(QPoint(std::min(x, Drag_From_->x()), area.top()),
                                 QPoint(std::max(x, Drag_From_->x()), area.bottom())));
    } else if (Drag_From_ && Shifting_ && (event->buttons() & Qt::LeftButton)) {
        // The second recording moves with the pointer, by whole frames.
        Shift_Drag_ += (x - Drag_Last_X_) * Range_.Span() / Plot_Area().width();
        Drag_Last_X_ = x;
        // Cutting towards zero treats both directions alike, and the remainder waits for the next
        // move. Ten pixels at a quarter frame each make 2.5 frames: the recording shifts by 2 and
        // 0.5 is kept, so slow drags are not lost.
        const auto frames = static_cast<std::int64_t>(std::trunc(Shift_Drag_));
        if (frames != 0) {
            Shift_Drag_ -= static_cast<double>(frames);
            Set_Shift(Shift_ + frames);
        }
    } else if (Drag_From_ && (event->buttons() & Qt::LeftButton)) {
        // The view moves against the pointer, so the frames stay under it. Ten pixels to the
        // right, with 400 frames on 800 pixels, move the view back by 5 frames.
        Pan(-(x - Drag_Last_X_) * Range_.Span() / Plot_Area().width());
        Drag_Last_X_ = x;
    }
    // Comes after the pan, so that the frame is looked up in the view as it is now. The cursor is
    // set directly, since a frame under the pointer needs no panning as in Set_Cursor. Outside the
    // plot area it stays where it last was.
    if (Plot_Area().contains(event->position().toPoint()) && Summary_) {
        Cursor_ = Frame_At_X(x);
        update();
        emit Cursor_Moved();
    }
}

void Plot_Lanes::mouseReleaseEvent(QMouseEvent* event) {
    if (Drag_From_ && Banding_) {
        Band_->hide();
        const int x = event->position().toPoint().x();
        if (std::abs(x - Drag_From_->x()) >= Band_Least) {
            const QRect area = Plot_Area();
            // Held to 0 and 1, so a band dragged past the plot's edge ends at the edge of the
            // view.
            const auto fraction = [&](int at) {
                return std::clamp(static_cast<double>(at - area.left()) / area.width(), 0.0, 1.0);
            };
            Show_Frames(Range_.Frame_At(fraction(std::min(x, Drag_From_->x()))),
                        Range_.Frame_At(fraction(std::max(x, Drag_From_->x()))));
        }
    }
    // Runs for the release of any button, so the drag ends even if another button was the one let
    // go.
    Drag_From_.reset();
    Banding_ = false;
    Shifting_ = false;
}

// Left and Right move the cursor a column (with Shift ten), Page Up and Page Down (or Ctrl with
// the arrows) move the view a quarter of its width, + and - zoom about the cursor, Home shows the
// whole recording, A and B fix the cursors there, Escape lets them go.
void Plot_Lanes::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    // Whole frames per pixel column, and at least one, so that a key press still moves the cursor
    // when a frame is wider than a pixel. With 4000 frames on 800 pixels a step is 5, or 50 with
    // Shift.
    const double column = std::max(1.0, std::floor(Range_.Span() / Plot_Area().width()));
    const double step = column * ((modifiers & Qt::ShiftModifier) ? 10.0 : 1.0);
    const std::int64_t centre = static_cast<std::int64_t>(Range_.Frame_At(0.5));
    // With no cursor yet, the keys start from the middle of the view.
    const std::int64_t cursor = Cursor_.value_or(centre);
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Left:
            if (control) {
                Pan(-Range_.Span() / 4.0);
            } else {
                Set_Cursor(cursor - static_cast<std::int64_t>(step));
            }
            break;
        case Qt::Key_Right:
            if (control) {
                Pan(Range_.Span() / 4.0);
            } else {
                Set_Cursor(cursor + static_cast<std::int64_t>(step));
            }
            break;
        case Qt::Key_PageUp:
            Pan(-Range_.Span() / 4.0);
            break;
        case Qt::Key_PageDown:
            Pan(Range_.Span() / 4.0);
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus: {
            // The cursor's place in the view, taken at the middle of its frame. A cursor outside
            // the view zooms about the nearer edge.
            const double anchor = std::clamp(
                (static_cast<double>(cursor) + 0.5 - Range_.First()) / Range_.Span(), 0.0, 1.0);
            // Doubling and halving undo each other, as long as the range does not run into its
            // limits.
            Zoom(event->key() == Qt::Key_Minus ? 2.0 : 0.5, anchor);
            break;
        }
        case Qt::Key_Home:
            Fit();
            break;
        case Qt::Key_A:
        case Qt::Key_B:
            Fix_Mark(event->key() == Qt::Key_A ? 0 : 1);
            break;
        case Qt::Key_Escape:
            // Escape is used up only when there is a mark to clear; otherwise it goes to the base
            // class, which lets the parent have it. The moving cursor stays in either case.
            if (Marks_[0] || Marks_[1]) {
                Marks_[0].reset();
                Marks_[1].reset();
                update();
                emit Cursor_Moved();
                break;
            }
            QWidget::keyPressEvent(event);
            return;
        default:
            // The base class ignores the event so that it can reach the parent. The return skips
            // the accept below, which would stop that.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

}  // namespace converter::ui
