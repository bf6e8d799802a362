/*
 * Qt tests that drive the plot window of the converter as a user would, with mouse, wheel, keys
 * and button clicks, and check what it draws, shows and saves. Plotted is the common starting
 * point: it opens the main window on a sample recording in a temporary folder, opens the plot from
 * the menu and waits until its summary is in. The tests then act on its Lanes widget or its
 * buttons and compare the outcome with values computed apart from the window by the core
 * functions, or with exact texts and pixel counts. Work done in the background is awaited through
 * Ready-like queries or signals before results are read. Where the starting state itself matters,
 * a test builds its own folder and main window instead.
 */
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <QtTest>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/plot/Map_Table.h"
#include "converter/core/plot/Plot_Recording.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/plot/Statistics_Table.h"
#include "converter/core/plot/Summarize.h"
#include "converter/core/plot/XY_Map.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/ui/Plot_Lanes.h"
#include "converter/ui/TForm_OSC.h"
#include "converter/ui/TForm_Plot.h"
#include "converter/view/Plot_Window.h"
#include "platform/Files.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/converter/ui/Window_Fixture.h"
#include "tests/support/Held_Elsewhere.h"
#include "tests/support/Workbook_Check.h"
#include "ui_common/Shown_Text.h"

using converter::ui::Plot_Lanes;
using converter::ui::TForm_OSC;
using converter::ui::TForm_Plot;
using test_support::Copy_Data;
using test_support::Find;
using test_support::Read_Bytes;
using test_support::Temp_Folder;
using test_support::UTF8;
using test_support::Window_State;

namespace {

// An upper bound in milliseconds, not a delay: the waits below return as soon as their condition
// holds, so only a failing run spends the whole time.
constexpr int Wait_Ms = 60000;

// The main window on the sample, with its plot open and its summary in.
struct Plotted {
    // name_part ends the name of the working folder, which holds the recording.
    explicit Plotted(const std::string& language = "English", std::string_view name_part = {})
        : Folder(name_part) {
        // The files must be in the folder before the main window is built, because the state made
        // below refers to the recording by its bare name.
        for (const char* name : {"KV_ECU.cfg", "sample.osc", "Russian.lng"}) {
            Copy_Data(Folder, name);
        }
        // The state is completed first and then moved into the window, so later changes have to go
        // through the window; tests read it back with Window->State().
        converter::Converter_State state = Window_State(Folder, language);
        state.Settings.File_OSC_Name = "sample.osc";
        Window = std::make_unique<TForm_OSC>(std::move(state));
        Window->show();
        // Opens the plot through the menu action, so the fixture covers that path too, and then
        // looks the new window up by its object name.
        Find<QAction>(*Window, "Plot")->trigger();
        Plot = Window->findChild<TForm_Plot*>(QStringLiteral("Form_Plot"));
        if (Plot == nullptr) {
            // Ends the whole run, since the lines below and every test using this fixture
            // dereference Plot.
            qFatal("no plot");
        }
        // Spins the event loop while waiting, which is what lets the end of the background summary
        // reach the plot.
        QTRY_VERIFY_WITH_TIMEOUT(Plot->Summary_Ready(), Wait_Ms);
        Lanes = &Plot->Lanes();
        // Delivers pending layout and paint events, so that the geometry and pixels read by the
        // tests are those of the window as shown.
        QApplication::processEvents();
    }
    // Declared first and so destroyed last: the window, which works with files in this folder, is
    // gone before the folder object is.
    Temp_Folder Folder;
    std::unique_ptr<TForm_OSC> Window;
    // Plot and Lanes are borrowed pointers into the tree that Window owns; they dangle once Window
    // is reset or the plot is closed.
    TForm_Plot* Plot = nullptr;
    Plot_Lanes* Lanes = nullptr;
};

// Hands one event straight to the widget and returns after it is handled, so its effect can be
// checked on the next line. Following Qt, button is the one that caused the event and buttons are
// those held afterwards: a press passes the button twice, a move passes NoButton with the held
// one, a release passes the button with NoButton.
void Send_Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons,
                      modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Turns the wheel by whole notches, positive ones away from the user. Qt counts 120 units of angle
// for a usual notch, so 2 notches are sent as one event with a delta of 240, not as two events.
void Send_Wheel(QWidget& widget, QPoint at, int notches) {
    QWheelEvent event(QPointF(at), widget.mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&widget, &event);
}

// Pixels other than the background inside a lane's band, below its caption.
int Trace_Pixels(const QImage& picture, const QRect& room, QRgb background) {
    // The room has to lie inside the picture, as QImage::pixel has no defined result outside it.
    // Both bounds are included, because QRect::right() and bottom() name the last column and row
    // that still belong to the rectangle. An empty room gives 0.
    int drawn = 0;
    for (int y = room.top(); y <= room.bottom(); ++y) {
        for (int x = room.left(); x <= room.right(); ++x) {
            drawn += picture.pixel(x, y) != background ? 1 : 0;
        }
    }
    return drawn;
}

}  // namespace

// Qt Test runs the private slots one by one, and no state is kept in the class between them, so
// they can be read and changed singly. A failed check records the failure and leaves only the
// function or lambda it stands in.
class TForm_Plot_Test : public QObject {
    Q_OBJECT

  private slots:
    // The ticked channels, each in a lane of its own with its trace inside its band.
    void TickedChannelsAreDrawnInTheirLanes() {
        Plotted plotted;
        const converter::Converter_State& state = plotted.Window->State();
        // Collects the record numbers of the active channels; the position in this vector is the
        // lane, the value is the channel. With channel 7 (index 6) inactive, lane 6 shows index 7.
        std::vector<std::size_t> ticked;
        for (std::size_t i = 0; i < state.Config_Records.size(); ++i) {
            if (state.Config_Records[i].Active) {
                ticked.push_back(i);
            }
        }
        // Pins the sample configuration: 12 of its 14 channels are active, numbers 7 and 14 being
        // the ones left out. The channel lists expected further down follow from this.
        QCOMPARE(ticked.size(), std::size_t{12});
        auto* list = Find<QListWidget>(*plotted.Plot, "CheckListBox_Plot");
        QCOMPARE(list->count(), 14);
        // The list has one row per configuration record in the same order, inactive ones included,
        // so a row number can be used directly as a record index.
        for (int row = 0; row < list->count(); ++row) {
            QCOMPARE(list->item(row)->checkState() == Qt::Checked,
                     state.Config_Records[static_cast<std::size_t>(row)].Active);
        }
        const QImage picture = plotted.Lanes->grab().toImage();
        const QRgb background = plotted.Lanes->palette().base().color().rgb();
        const int caption = plotted.Lanes->fontMetrics().lineSpacing();
        for (std::size_t lane = 0; lane < ticked.size(); ++lane) {
            const QRect band = plotted.Lanes->Lane_Band(lane);
            // Makes sure the room cut out below is not empty: it loses caption + 1 pixels at the
            // top and 2 at the bottom, so a band of caption + 5 pixels still leaves 2 rows.
            QVERIFY(band.height() > caption + 4);
            const QRect room = band.adjusted(2, caption + 1, -2, -2);
            // The threshold grows with the lane, so a few stray pixels do not pass for a trace: a
            // room 400 pixels wide needs at least 201 pixels that differ from the background.
            QVERIFY2(Trace_Pixels(picture, room, background) > room.width() / 2,
                     qPrintable(QStringLiteral("lane %1").arg(lane)));
        }
        // Below the last lane: the time axis, no trace.
        QVERIFY(plotted.Lanes->Lane_Band(ticked.size() - 1).bottom() <=
                plotted.Lanes->Plot_Area().bottom());

        // A channel taken off the list leaves its lane, and the choice is remembered.
        list->item(0)->setCheckState(Qt::Unchecked);
        // The choice is stored as channel numbers counted from 1, under the name of the
        // configuration they belong to. List row 0 is channel 1, so taking it off leaves 2 to 13
        // without 7. It is already in the settings when setCheckState returns; no event has to be
        // processed in between.
        QVERIFY(plotted.Window->State().Settings.Plot_Channels ==
                (converter::Settings_Class::Plot_Channel_Choice{
                    "KV_ECU.cfg", {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}}));
        // Unticks the rest as well, to reach the state with no lane at all.
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setCheckState(Qt::Unchecked);
        }
        const QImage empty = plotted.Lanes->grab().toImage();
        // Lane_Band(0) is asked here although no lane is left; the area it gives must hold some
        // drawing rather than stay blank.
        QCOMPARE(Trace_Pixels(empty, plotted.Lanes->Lane_Band(0).adjusted(2, caption + 1, -2, -2),
                              background) > 0,
                 true);  // the words asking for a channel
    }

    // The wheel zooms about the pointer, a drag pans, a band with the right button zooms to
    // it, Home and the keys do the same.
    void ZoomAndPanMoveTheVisibleRange() {
        Plotted plotted;
        Plot_Lanes& lanes = *plotted.Lanes;
        const double total = lanes.Range().Total();
        // The sample must be long enough for the zoom steps below to stay clear of the closest
        // zoom until the last part of the test.
        QVERIFY(total > 5000);
        // The plot opens on the whole recording. QCOMPARE allows doubles a tiny relative
        // difference, which against 0.0 comes down to an exact match.
        QCOMPARE(lanes.Range().First(), 0.0);
        QCOMPARE(lanes.Range().Span(), total);
        // The pointer is put a quarter into the plot area, off centre, so that zooming about the
        // middle instead of about the pointer would be noticed.
        const QRect area = lanes.Plot_Area();
        const QPoint at(area.left() + area.width() / 4, area.center().y());
        // Worked out from the whole pixel used, not taken as 0.25: with an area 801 pixels wide
        // the pointer is at pixel 200, a fraction of about 0.2497, and the check to 1e-6 would
        // notice that.
        const double fraction = static_cast<double>(at.x() - area.left()) / area.width();
        const double under = lanes.Range().Frame_At(fraction);
        Send_Wheel(lanes, at, 2);
        // One notch inwards leaves 0.8 of the span, so two leave 0.8 * 0.8 = 0.64; 6000 frames
        // become 3840.
        QVERIFY(std::abs(lanes.Range().Span() - total * 0.64) < 1e-6);
        // The frame under the pointer must be the same before and after the zoom, which is what
        // zooming about the pointer means.
        QVERIFY(std::abs(lanes.Range().Frame_At(fraction) - under) < 1e-6);
        Send_Wheel(lanes, at, -2);
        QVERIFY(std::abs(lanes.Range().Span() - total) < 1e-6);

        // Zoomed in, a drag to the left shows later frames by its share of the width.
        Send_Wheel(lanes, at, 10);
        // Ten notches leave about 0.107 of the span, some 644 of 6000 frames, with frames hidden
        // on both sides. Without that space the drag would run into the end of the recording and
        // show less than its full distance.
        const double first = lanes.Range().First();
        const double span = lanes.Range().Span();
        const QPoint from = area.center();
        Send_Mouse(lanes, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send_Mouse(lanes, QEvent::MouseMove, from - QPoint(area.width() / 10, 0), Qt::NoButton,
                   Qt::LeftButton);
        Send_Mouse(lanes, QEvent::MouseButtonRelease, from - QPoint(area.width() / 10, 0),
                   Qt::LeftButton, Qt::NoButton);
        // Uses the same integer width / 10 that the mouse events used. With an area of 805 pixels
        // the drag is 80 pixels, so the view moves by 80/805 of the span and not by a tenth.
        QVERIFY(std::abs(lanes.Range().First() -
                         (first + span * (area.width() / 10) / area.width())) < 1e-6);
        QCOMPARE(lanes.Range().Span(), span);

        // A band drawn with the right button shows its frames.
        lanes.setFocus();
        // Home goes back to the whole recording, so that one pixel stands for total / width frames
        // when the band is drawn.
        QTest::keyClick(&lanes, Qt::Key_Home);
        QCOMPARE(lanes.Range().Span(), total);
        const int left = area.left() + area.width() / 5;
        const int right = area.left() + area.width() * 2 / 5;
        Send_Mouse(lanes, QEvent::MouseButtonPress, QPoint(left, area.center().y()),
                   Qt::RightButton, Qt::RightButton);
        Send_Mouse(lanes, QEvent::MouseMove, QPoint(right, area.center().y()), Qt::NoButton,
                   Qt::RightButton);
        Send_Mouse(lanes, QEvent::MouseButtonRelease, QPoint(right, area.center().y()),
                   Qt::RightButton, Qt::NoButton);
        // For 6000 frames on 800 pixels a pixel is 7.5 frames: the band from pixel 160 to pixel
        // 320 must show frames 1200 to 2400.
        const double per_pixel = total / area.width();
        QVERIFY(std::abs(lanes.Range().First() - (left - area.left()) * per_pixel) < 1e-6);
        QVERIFY(std::abs(lanes.Range().End() - (right - area.left()) * per_pixel) < 1e-6);

        // Keys: + halves the span, Page Down moves a quarter of it, - doubles it.
        const double band_span = lanes.Range().Span();
        // The expected numbers hang together: from a span of 1200 frames, plus gives 600, Page
        // Down moves a quarter of that, 150 frames, which is 1200 / 8, and minus brings back 1200.
        QTest::keyClick(&lanes, Qt::Key_Plus);
        QVERIFY(std::abs(lanes.Range().Span() - band_span / 2) < 1e-6);
        const double before = lanes.Range().First();
        QTest::keyClick(&lanes, Qt::Key_PageDown);
        QVERIFY(std::abs(lanes.Range().First() - (before + band_span / 8)) < 1e-6);
        QTest::keyClick(&lanes, Qt::Key_Minus);
        QVERIFY(std::abs(lanes.Range().Span() - band_span) < 1e-6);
        // Show all.
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Home")->click();
        QCOMPARE(lanes.Range().Span(), total);
        // Ten frames at most zoom: still drawn, from the frames themselves.
        for (int i = 0; i < 40; ++i) {
            Send_Wheel(lanes, at, 5);
        }
        QCOMPARE(lanes.Range().Span(), 10.0);
        QVERIFY(!lanes.grab().toImage().isNull());
    }

    // The cursor follows the pointer and reads the row under it; A and B show differences.
    void CursorReadsTheRowUnderThePointer() {
        Plotted plotted;
        Plot_Lanes& lanes = *plotted.Lanes;
        const QRect area = lanes.Plot_Area();
        const QPoint at(area.left() + area.width() / 3, area.center().y());
        // A move with no button held is a plain hover, which must place the cursor without
        // panning.
        Send_Mouse(lanes, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        QVERIFY(lanes.Cursor().has_value());
        // The widget's own mapping from pixel to frame gives the expected number, so the test does
        // not depend on how wide the window happens to be.
        const std::int64_t frame = lanes.Frame_At_X(at.x());
        QCOMPARE(*lanes.Cursor(), frame);

        converter::Converter_State state = plotted.Window->State();
        const converter::Plot_Window_Texts texts = converter::Plot_Texts(state);
        // Opens the recording a second time, apart from the plot, so that expected values come
        // from the file and not from the window under test.
        const converter::Plot_Recording recording =
            converter::Open_Plot_Recording(converter::Request_Of(state));
        // The channels with a lane, in lane order; the readout must list these and no others.
        const std::vector<std::size_t> shown = converter::Shown_Lanes(state.Settings, texts.Lanes);
        // Reads a single frame with its samples. It refers to recording, which therefore has to
        // live as long as this lambda and check_table.
        const auto frame_at = [&](std::int64_t at_frame) {
            return converter::Readout_Frame{at_frame, recording.Reader().Read(at_frame, 1)};
        };
        auto* table = Find<QTableWidget>(*plotted.Plot, "Table_Plot_Readout");
        // Each cell as the rows read at these cursors give it, whole on one line, read out by
        // a screen reader; B - A only when both are fixed.
        const auto check_table = [&](std::optional<std::int64_t> cursor,
                                     std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
            // Turns a cursor that is not set into no frame at all, so the core function sees the
            // same absence as the window.
            const auto read = [&](std::optional<std::int64_t> index) {
                return index ? std::optional(frame_at(*index)) : std::nullopt;
            };
            const std::vector<converter::Readout_Row> rows =
                converter::Readout_Rows(texts, shown, read(cursor), read(a), read(b),
                                        recording.Frequency, state.Decimal_Separator);
            // The first row is the time and the channels follow, so the row count also proves that
            // no channel is missing or shown twice.
            QCOMPARE(table->rowCount(), static_cast<int>(rows.size()));
            QCOMPARE(table->isColumnHidden(2), !(a && b));
            // Asks the accessibility layer for the table, because what a screen reader gets may
            // differ from the item texts even when those are right.
            QAccessibleInterface* shown_table = QAccessible::queryAccessibleInterface(table);
            QAccessibleTableInterface* cells = shown_table->tableInterface();
            QVERIFY(cells != nullptr);
            for (int row = 0; row < table->rowCount(); ++row) {
                const converter::Readout_Row& line = rows[static_cast<std::size_t>(row)];
                // Lets one loop compare the three columns in their order on screen: title, value
                // at the cursor, difference between the marks.
                const std::string* expected[] = {&line.Title, &line.Value, &line.Difference};
                for (int column = 0; column < 3; ++column) {
                    const QString text = table->item(row, column)->text();
                    // The core texts are bytes in the character set of the language file, so they
                    // are decoded with that set before they are compared.
                    QCOMPARE(text,
                             ui_common::Shown_Text(*expected[column], texts.Language_Charset));
                    if (!table->isColumnHidden(column)) {
                        // The column must be at least as wide as the text drawn on one line, or
                        // the value would be cut short. Hidden columns have no useful width and
                        // are left out.
                        QVERIFY2(table->columnWidth(column) >=
                                     table->fontMetrics().horizontalAdvance(text),
                                 qPrintable(text));
                        QAccessibleInterface* cell = cells->cellAt(row, column);
                        QVERIFY(cell != nullptr);
                        QCOMPARE(cell->text(QAccessible::Name), text);
                    }
                }
            }
            QVERIFY(!table->wordWrap());
            // The lanes are a drawn widget without items to read out, so the whole readout has to
            // be given as their accessible description and must match the table.
            QCOMPARE(lanes.accessibleDescription(),
                     ui_common::Shown_Text(converter::Readout_Text(texts, rows),
                                           texts.Language_Charset));
        };
        check_table(frame, std::nullopt, std::nullopt);

        // The keys move it a frame (the view is far out: a column) and fix A and B.
        lanes.setFocus();
        // Sets mark A at the cursor, which still stands on frame; only then is the cursor moved
        // on.
        QTest::keyClick(&lanes, Qt::Key_A);
        QTest::keyClick(&lanes, Qt::Key_Right, Qt::ShiftModifier);
        const std::int64_t moved = *lanes.Cursor();
        QVERIFY(moved > frame);
        // With A set and B missing there is no difference to show, and check_table expects that
        // column to be hidden.
        check_table(moved, frame, std::nullopt);
        QTest::keyClick(&lanes, Qt::Key_B);
        // Mark 0 is A and mark 1 is B; the same numbers are used with Fix_Mark in the tests below.
        QCOMPARE(*lanes.Mark(0), frame);
        QCOMPARE(*lanes.Mark(1), moved);
        check_table(moved, frame, moved);
        QVERIFY2(lanes.accessibleDescription().contains(QStringLiteral("   B - A: ")),
                 qPrintable(lanes.accessibleDescription()));
        // Escape takes the marks away. The cursor is then passed on as it is, set or not, so this
        // check demands nothing of it.
        QTest::keyClick(&lanes, Qt::Key_Escape);
        QVERIFY(!lanes.Mark(0).has_value());
        check_table(lanes.Cursor(), std::nullopt, std::nullopt);
    }

    // "Convert this range" writes the rows on view, under their numbers in the whole table.
    void ConvertThisRangeWritesTheRowsOnView() {
        Plotted plotted;
        // The range is half open and counts frames from 0: frames 100 to 249 are on view, 150 of
        // them, which are rows 101 to 250 when counted from 1.
        plotted.Lanes->Show_Frames(100.0, 250.0);
        QCOMPARE(plotted.Plot->First_Row(), 101);
        QCOMPARE(plotted.Plot->Last_Row(), 250);
        // The spy is made before the click; made later, it could miss a signal that had already
        // been sent and wait in vain.
        QSignalSpy finished(plotted.Window.get(), &TForm_OSC::Conversion_Finished);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Convert_Range")->click();
        QVERIFY(finished.wait(Wait_Ms));
        // The name of the part carries its rows, so converting a range does not overwrite the
        // table of the whole recording.
        const std::string part = Read_Bytes(plotted.Folder / "sample (rows 101-250).csv");
        // The whole table, converted as Convert does, holds the same rows.
        QSignalSpy whole_finished(plotted.Window.get(), &TForm_OSC::Conversion_Finished);
        plotted.Window->Convert();
        QVERIFY(whole_finished.wait(Wait_Ms));
        const std::string whole = Read_Bytes(plotted.Folder / "sample.csv");
        std::size_t at = 0;
        std::size_t rows = 0;
        // Walks through the lines by their CRLF. For "ab\r\ncd\r\n" the first end is 2, the line
        // taken is 4 bytes with its CRLF, and the search goes on at 4; it stops when no CRLF is
        // left.
        for (std::size_t end; (end = part.find("\r\n", at)) != std::string::npos; at = end + 2) {
            const std::string line = part.substr(at, end - at + 2);
            // Heading lines are looked up as well, so they too must be the same in both tables.
            QVERIFY2(whole.find(line) != std::string::npos, line.c_str());
            ++rows;
        }
        // At least, not exactly, because lines above the data are counted along with the 150 rows.
        QVERIFY(rows >= 150);
        // Guards against a part that holds everything, in which each line would also be found: 150
        // of 6000 rows are far below a tenth.
        QVERIFY(part.size() < whole.size() / 10);

        // The whole recording on view is the whole table, under its own name.
        std::filesystem::remove(plotted.Folder / "sample.csv");
        plotted.Lanes->Fit();
        QSignalSpy all_finished(plotted.Window.get(), &TForm_OSC::Conversion_Finished);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Convert_Range")->click();
        QVERIFY(all_finished.wait(Wait_Ms));
        QCOMPARE(Read_Bytes(plotted.Folder / "sample.csv"), whole);
    }

    // The picture is the lanes as shown; a folder that refuses it is said, nothing is left.
    void SavePictureWritesAPng() {
        Plotted plotted;
        const std::string path = plotted.Folder / "trip.png";
        QVERIFY(plotted.Plot->Save_Picture(QString::fromStdString(path)));
        QImage picture;
        QVERIFY(picture.load(QString::fromStdString(path), "PNG"));
        // The lanes under a title that names the recording and its rows.
        const QSize lanes = plotted.Lanes->size() * plotted.Lanes->devicePixelRatio();
        QCOMPARE(picture.width(), lanes.width());
        QVERIFY(picture.height() > lanes.height());
        // What the picture has above the height of the lanes is the strip with the title, and it
        // must hold some drawing.
        const int title = picture.height() - lanes.height();
        QCOMPARE(plotted.Plot->Picture_Title(), QStringLiteral("sample.osc, Row 1-6000"));
        const QRgb background = plotted.Lanes->palette().base().color().rgb();
        QVERIFY(Trace_Pixels(picture, QRect(0, 0, picture.width(), title), background) > 0);
        auto* status = Find<QLabel>(*plotted.Plot, "Label_Plot_Status");
        QVERIFY(status->isVisible());
        QVERIFY(status->text().startsWith("Saved "));

        // The parent folder does not exist, so the save must fail, and it must not create the
        // folder on the way.
        const std::string missing = plotted.Folder / "absent/trip.png";
        QVERIFY(!plotted.Plot->Save_Picture(QString::fromStdString(missing)));
        QVERIFY(!std::filesystem::exists(plotted.Folder / "absent"));
        // The message is a child of the main window and is found while still open, so showing it
        // must not block the caller.
        QMessageBox* box = plotted.Window->findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().contains(QStringLiteral("cannot save the picture")),
                 qPrintable(box->text()));
    }

    // Where the build has Qt's SVG module a ".svg" name gets an SVG a strict reader takes whole,
    // with the title and the captions as texts and the traces as lines.
    void SavePictureWritesAnSvg() {
        if (!TForm_Plot::Svg_Picture(QStringLiteral("trip.svg"))) {
            QSKIP("this build saves PNG only");
        }
        Plotted plotted;
        // The ending is in capitals here, while the check above used small letters: the format
        // must be chosen without regard to case.
        const std::string path = plotted.Folder / "trip.SVG";
        QVERIFY(plotted.Plot->Save_Picture(QString::fromStdString(path)));
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList texts;
        int lines = 0;
        QString root;
        // Goes through the elements in document order. The loop also ends at the first syntax
        // error, which is why hasError is asked after it.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            const QString name = xml.name().toString();
            // The first element met is the root, and its name is kept for the check below.
            if (root.isEmpty()) {
                root = name;
            }
            if (name == QStringLiteral("text") || name == QStringLiteral("title")) {
                // Reads up to the closing tag, with the text of nested elements included, since a
                // text may be split among children. The reader then stands behind the element and
                // the loop goes on from there.
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (name == QStringLiteral("polyline") || name == QStringLiteral("path")) {
                ++lines;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(root, QStringLiteral("svg"));
        // The title has to appear twice or more: as the title of the document and as text drawn in
        // the picture.
        QVERIFY2(texts.count(plotted.Plot->Picture_Title()) >= 2, qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("R.P.M.,rpm")), qPrintable(texts.join('|')));
        // The sample draws 12 lanes, so with real traces more than ten line elements are to be
        // expected; a picture put in as a bitmap would have next to none.
        QVERIFY(lines > 10);
    }

    // Its size and channels are kept in the settings file when the main window closes.
    void SizeAndChannelsAreRemembered() {
        Plotted plotted;
        plotted.Plot->resize(1000, 700);
        // Row 1 is channel 2, so that the list saved below differs from the one the configuration
        // starts with.
        Find<QListWidget>(*plotted.Plot, "CheckListBox_Plot")
            ->item(1)
            ->setCheckState(Qt::Unchecked);
        plotted.Window->close();
        const std::string settings = Read_Bytes(plotted.Folder / "kv-tarvex.ini");
        // The spaces between name and value are part of the text looked for, so the layout of the
        // settings file is checked too.
        QVERIFY2(settings.find("Plot_Width                   1000") != std::string::npos,
                 settings.c_str());
        QVERIFY(settings.find("Plot_Height                  700") != std::string::npos);
        // Channel 2 was taken off here; 7 and 14 were not ticked to begin with, which leaves the
        // eleven numbers named.
        QVERIFY(
            settings.find("Plot_Channels                KV_ECU.cfg:1,3,4,5,6,8,9,10,11,12,13") !=
            std::string::npos);

        // A plot opened again shows those channels at that size.
        plotted.Window.reset();
        TForm_OSC window(Window_State(plotted.Folder));
        window.show();
        TForm_Plot* plot = window.Show_Plot();
        QVERIFY(plot != nullptr);
        QCOMPARE(plot->size(), QSize(1000, 700));
        auto* list = Find<QListWidget>(*plot, "CheckListBox_Plot");
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    }

    // Every channel ticked: each lane keeps its least height (a caption and a trace that can be
    // read) and the lanes scroll where they do not fit; the window opens within its screen.
    void EveryLaneCanBeReadAtAnySize() {
        Plotted plotted;
        auto* list = Find<QListWidget>(*plotted.Plot, "CheckListBox_Plot");
        // Ticks the inactive channels as well, so there are 14 lanes, the most this configuration
        // can ask for.
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setCheckState(Qt::Checked);
        }
        // The available area leaves out task bars and the like, so a window within it can be seen
        // whole.
        const QRect screen = plotted.Plot->screen()->availableGeometry();
        QVERIFY(plotted.Plot->height() <= screen.height());
        QVERIFY(plotted.Plot->width() <= screen.width());
        auto* scroll = Find<QScrollArea>(*plotted.Plot, "Scroll_Plot_Lanes");
        // The list is made before the loop starts, so the first size is the one the window opened
        // with and the second is a deliberately small one.
        for (const QSize size : {plotted.Plot->size(), QSize(700, 350)}) {
            plotted.Plot->resize(size);
            // A resize only posts the new layout. Both lines are needed to have it carried out
            // before the bands are measured, or they would be those of the former size.
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (std::size_t lane = 0; lane < 14; ++lane) {
                QVERIFY2(
                    plotted.Lanes->Lane_Band(lane).height() >= plotted.Lanes->Least_Lane_Height(),
                    qPrintable(QStringLiteral("lane %1: %2 of %3 (lanes %4, least %5)")
                                   .arg(lane)
                                   .arg(plotted.Lanes->Lane_Band(lane).height())
                                   .arg(plotted.Lanes->Least_Lane_Height())
                                   .arg(plotted.Lanes->height())
                                   .arg(plotted.Lanes->minimumSizeHint().height())));
            }
            // A scroll range above zero means that the lanes are taller than the space they are
            // seen through, as they must be when none may shrink below its least height.
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        }
        const QImage picture = plotted.Lanes->grab().toImage();
        const QRgb background = plotted.Lanes->palette().base().color().rgb();
        // The last lane lies below the visible part, but grab paints the widget as a whole, so its
        // trace can be checked without scrolling.
        QVERIFY(Trace_Pixels(picture, plotted.Lanes->Lane_Band(13), background) > 0);
    }

    // Tab reaches every control in reading order; each has a name a screen reader says.
    void KeyboardAndScreenReaders() {
        Plotted plotted;
        QStringList order;
        QWidget* widget = Find<QPushButton>(*plotted.Plot, "Button_Plot_Home");
        // The focus chain is a ring. Starting at the first button and testing at the end of the
        // loop takes that button in once and stops when the ring comes round to it.
        do {
            // Passes over what Tab would pass over: hidden or disabled widgets and those that do
            // not take the focus by Tab. Button_Plot_Align is not expected below, as there is no
            // second recording yet.
            if (widget->isVisible() && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                order << widget->objectName();
                QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
                QVERIFY2(spoken != nullptr && !spoken->text(QAccessible::Name).isEmpty(),
                         qPrintable(widget->objectName()));
            }
            widget = widget->nextInFocusChain();
        } while (widget != Find<QPushButton>(*plotted.Plot, "Button_Plot_Home"));
        // The exact list is compared, so a new control has to be given its place here as well as
        // in the window.
        QCOMPARE(order,
                 (QStringList{"Button_Plot_Home", "Button_Plot_Mark_A", "Button_Plot_Mark_B",
                              "Button_Plot_Convert_Range", "Button_Plot_Save_Picture",
                              "Button_Plot_Statistics", "Button_Plot_XY", "Button_Plot_Compare",
                              "CheckListBox_Plot", "Table_Plot_Readout", "Plot_Lanes"}));
    }

    // Statistics between the fixed cursors: every cell as the core sums up the same frames, the
    // table read through QAccessible; Copy gives it as text; saved as .csv and as a .xlsx a
    // strict reader takes; a file that cannot be written is said and leaves nothing.
    void StatisticsOfTheRangeBetweenTheCursors() {
        Plotted plotted;
        // B is set before A, so the range must not depend on the order of setting. Frames 100 and
        // 2099 both count: 2099 - 100 + 1 = 2000 frames, which are rows 101 to 2100.
        plotted.Lanes->Set_Cursor(2099);
        plotted.Lanes->Fix_Mark(1);
        plotted.Lanes->Set_Cursor(100);
        plotted.Lanes->Fix_Mark(0);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Statistics")->click();
        converter::ui::TForm_Statistics* statistics = plotted.Plot->Statistics();
        QVERIFY(statistics != nullptr);
        // The sums are made in the background; the cells are only worth reading once the window
        // says it is ready.
        QTRY_VERIFY_WITH_TIMEOUT(statistics->Ready(), Wait_Ms);

        converter::Converter_State state = plotted.Window->State();
        const converter::Plot_Recording recording =
            converter::Open_Plot_Recording(converter::Request_Of(state));
        std::vector<std::size_t> shown;
        std::vector<std::string> captions;
        const converter::Plot_Window_Texts texts = converter::Plot_Texts(state);
        for (std::size_t i = 0; i < texts.Lanes.size(); ++i) {
            // Captions are kept for all channels and shown holds indices into them, so the two
            // vectors differ in length on purpose.
            captions.push_back(texts.Lanes[i].Caption);
            if (texts.Lanes[i].Ticked) {
                shown.push_back(i);
            }
        }
        test_support::Recording_Outlets outlets;
        // The range is given as first frame and number of frames, 100 and 2000, not as first and
        // last. The first line of the result is the heading, so table row r is compared with line
        // r + 1.
        const auto expected = converter::Statistics_Lines(
            converter::Statistics_Titles(state, true),
            converter::Range_Statistics(recording, shown, 100, 2000, outlets), captions,
            state.Config_Records, recording.Frequency, state.Decimal_Separator);
        auto* table = Find<QTableWidget>(*statistics, "Table_Stats");
        QCOMPARE(table->rowCount(), static_cast<int>(shown.size()));
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(table);
        QVERIFY(access != nullptr && access->tableInterface() != nullptr);
        QCOMPARE(access->text(QAccessible::Name), statistics->windowTitle());
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString want = QString::fromLatin1(
                    expected[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(column)]
                        .Text);
                // Goes through the accessibility interface rather than the items, so one
                // comparison covers both the value and what a screen reader gets.
                QAccessibleInterface* cell = access->tableInterface()->cellAt(row, column);
                QVERIFY(cell != nullptr);
                QCOMPARE(cell->text(QAccessible::Name), want);
            }
        }
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Least"));
        QCOMPARE(Find<QLabel>(*statistics, "Label_Stats_Range")->text(),
                 QStringLiteral("between cursors A and B: rows 101 to 2100 (frames: 2000)"));
        QCOMPARE(statistics->windowTitle(), QStringLiteral("Statistics: sample.osc"));

        Find<QPushButton>(*statistics, "Button_Stats_Copy")->click();
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(QStringLiteral("Channel\tLeast\tTime, s\tGreatest\t")),
                 qPrintable(copied));
        // The copied text ends each line with a newline, so there is one for the heading and one
        // for each channel: 13 for 12 channels.
        QCOMPARE(copied.count(QLatin1Char('\n')), static_cast<int>(shown.size()) + 1);

        const std::string csv = plotted.Folder / "stats.csv";
        QVERIFY(statistics->Save_To(QString::fromStdString(csv)));
        const std::string table_bytes = Read_Bytes(csv);
        QVERIFY(table_bytes.starts_with(
            "sample.osc: between cursors A and B: rows 101 to 2100 (frames: 2000)\r\n"));
        // Begins with the CRLF of the line before, so the match can only be at the start of a
        // line: the first channel's caption, the field separator of the settings, then its least
        // value.
        const std::string line_start =
            "\r\n" + expected[1][0].Text + state.Field_Separator + expected[1][1].Text;
        QVERIFY2(table_bytes.find(line_start) != std::string::npos, table_bytes.c_str());
        const std::string xlsx = plotted.Folder / "stats.xlsx";
        QVERIFY(statistics->Save_To(QString::fromStdString(xlsx)));
        QCOMPARE(QString::fromStdString(converter::Workbook_Fault(xlsx)), QString());

        // A table another program holds is refused as a conversion refuses it, and kept.
        for (const std::string& held_path : {csv, xlsx}) {
            const std::string before = Read_Bytes(held_path);
            {
                // The inner block ends the hold before the file is read again below.
                const test_support::Held_Elsewhere held(held_path);
                QVERIFY(!statistics->Save_To(QString::fromStdString(held_path)));
            }
            QCOMPARE(Read_Bytes(held_path) == before, true);
            QMessageBox* refused =
                statistics->findChild<QMessageBox*>(QStringLiteral("Message_Box"));
            QVERIFY(refused != nullptr);
            QVERIFY2(refused->text().startsWith(QStringLiteral("File is already open.")),
                     qPrintable(refused->text()));
            // Deleted at once, so that the next search by the same name finds the message of the
            // next attempt and not this one.
            delete refused;
        }

        // The same demands as for the picture: the save fails, creates no folder and says why.
        const std::string missing = plotted.Folder / "absent/stats.csv";
        QVERIFY(!statistics->Save_To(QString::fromStdString(missing)));
        QVERIFY(!std::filesystem::exists(plotted.Folder / "absent"));
        QMessageBox* box = statistics->findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().contains(QStringLiteral("cannot save the statistics")),
                 qPrintable(box->text()));

        // Without both cursors: the part on view.
        plotted.Lanes->Show_Frames(0, 1000);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Statistics")->click();
        QTRY_VERIFY_WITH_TIMEOUT(plotted.Plot->Statistics()->Ready(), Wait_Ms);
    }

    // The XY map of the part on view: the map's cells as the core bins the same frames with the
    // edges shown; Z and edges changed by the user make it again; edges that are no rising
    // numbers are said; the map saves as .csv and .xlsx, the picture as PNG with points on it.
    void XYMapOfTheRange() {
        Plotted plotted;
        Find<QPushButton>(*plotted.Plot, "Button_Plot_XY")->click();
        converter::ui::TForm_XY* xy = plotted.Plot->XY();
        QVERIFY(xy != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(xy->Ready(), Wait_Ms);
        auto* z = Find<QComboBox>(*xy, "ComboBox_XY_Z");
        // The Z list starts with an entry for counting frames, so entry 3 is the channel with
        // index 2; that 2 is what Build_XY_Map gets below. The X and Y lists have no such entry,
        // and their index is the channel's.
        z->setCurrentIndex(3);  // the third channel: petrol time
        QTRY_VERIFY_WITH_TIMEOUT(xy->Ready(), Wait_Ms);
        auto* x_edges = Find<QLineEdit>(*xy, "Edit_XY_X_Edges");
        x_edges->setText(QStringLiteral("800 1500 2500 3500"));
        // setText does not emit editingFinished, so it is sent by hand to stand for the user
        // leaving the field.
        emit x_edges->editingFinished();
        QTRY_VERIFY_WITH_TIMEOUT(xy->Ready(), Wait_Ms);

        converter::Converter_State state = plotted.Window->State();
        const converter::Plot_Recording recording =
            converter::Open_Plot_Recording(converter::Request_Of(state));
        // The Y edges were not touched, so the ones the window proposed are read from its field
        // and used for the expected map.
        const auto y_edges =
            converter::Parse_Edges(Find<QLineEdit>(*xy, "Edit_XY_Y_Edges")->text().toStdString());
        QVERIFY(y_edges.has_value());
        const int x = Find<QComboBox>(*xy, "ComboBox_XY_X")->currentIndex();
        const int y = Find<QComboBox>(*xy, "ComboBox_XY_Y")->currentIndex();
        QVERIFY(x != y);
        test_support::Recording_Outlets outlets;
        // Bins the whole recording, from frame 0 over all its frames, because the view was never
        // zoomed and no marks are set.
        const converter::XY_Map map = converter::Build_XY_Map(
            recording, state.Config_Records, {static_cast<std::size_t>(x), {800, 1500, 2500, 3500}},
            {static_cast<std::size_t>(y), *y_edges}, {2, std::nullopt}, 0, recording.Frames,
            outlets);
        std::vector<std::string> captions;
        for (const auto& lane : converter::Plot_Texts(state).Lanes) {
            captions.push_back(lane.Caption);
        }
        const auto expected = converter::Map_Lines(
            map, captions, state.Config_Records, {"Frames", "too large"}, state.Decimal_Separator);
        auto* table = Find<QTableWidget>(*xy, "Table_XY_Map");
        // Four X edges bound three intervals: 800 to 1500, 1500 to 2500 and 2500 to 3500. One more
        // column makes four.
        QCOMPARE(table->columnCount(), 4);
        // The first expected line holds the headings, which the table keeps in its header and not
        // in a row.
        QCOMPARE(table->rowCount(), static_cast<int>(expected.size()) - 1);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const auto& line = expected[static_cast<std::size_t>(row + 1)];
                // A cell without content may have no item, and an expected line may be shorter
                // than the table; both count as empty text, so they match each other.
                const QTableWidgetItem* item = table->item(row, column);
                const QString got = item != nullptr ? item->text() : QString();
                const QString want =
                    static_cast<std::size_t>(column) < line.size()
                        ? QString::fromLatin1(line[static_cast<std::size_t>(column)].Text)
                        : QString();
                QCOMPARE(got, want);
            }
        }
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Map"));

        const std::string csv = plotted.Folder / "map.csv";
        QVERIFY(xy->Save_Map(QString::fromStdString(csv)));
        QVERIFY(Read_Bytes(csv).starts_with("sample.osc: rows 1 to 6000 (frames: 6000); Mean: "));
        const std::string xlsx = plotted.Folder / "map.xlsx";
        QVERIFY(xy->Save_Map(QString::fromStdString(xlsx)));
        QCOMPARE(QString::fromStdString(converter::Workbook_Fault(xlsx)), QString());
        const std::string png = plotted.Folder / "xy.png";
        QVERIFY(xy->Save_Picture(QString::fromStdString(png)));
        QImage picture;
        QVERIFY(picture.load(QString::fromStdString(png), "PNG"));
        // The margins are cut off, 60 pixels at the left and 25 at the bottom, so that only what
        // is drawn inside counts. The background is taken as white here, not from the palette.
        QVERIFY(Trace_Pixels(picture, picture.rect().adjusted(60, 10, -10, -25),
                             qRgb(255, 255, 255)) > 50);

        // Falling numbers are refused as soon as the field is left: the label changes during the
        // signal, so no wait is needed.
        x_edges->setText(QStringLiteral("3 2 1"));
        emit x_edges->editingFinished();
        QCOMPARE(Find<QLabel>(*xy, "Label_XY_Range")->text(),
                 QStringLiteral("Edges: 2 to 1001 numbers, each greater than the one before"));
    }

    // A second recording in the same lanes: the readout gives its values and theirs less the
    // first's at the cursor; Align puts the second's frame under the cursor at A, a drag with
    // Ctrl shifts it; the statistics give both over the same stretch; a file that cannot be
    // read is said.
    void SecondRecordingCompared() {
        Plotted plotted;
        // The second recording is a copy of the first, so its values at a shifted frame can be
        // foretold from the first one's samples.
        std::filesystem::copy_file(plotted.Folder / "sample.osc", plotted.Folder / "second.osc");
        // A failed comparison leaves the plot usable, as the valid one that follows shows.
        QVERIFY(!plotted.Plot->Compare_With(QString::fromStdString(plotted.Folder / "none.osc")));
        QMessageBox* box = plotted.Window->findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr && box->text().contains(QStringLiteral("none.osc")));
        box->close();

        QVERIFY(plotted.Plot->Compare_With(QString::fromStdString(plotted.Folder / "second.osc")));
        QTRY_VERIFY_WITH_TIMEOUT(plotted.Plot->Second_Ready(), Wait_Ms);
        Plot_Lanes& lanes = *plotted.Lanes;
        QCOMPARE(lanes.Shift(), std::int64_t{0});
        QVERIFY(Find<QPushButton>(*plotted.Plot, "Button_Plot_Align")->isVisible());

        // Sets A at 100 and the cursor at 150. Align must bring the second's frame 150 under A, so
        // the shift is 100 - 150 = -50, and the second's frame at position x is x - shift.
        lanes.Set_Cursor(100);
        lanes.Fix_Mark(0);
        lanes.Set_Cursor(150);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Align")->click();
        QCOMPARE(lanes.Shift(), std::int64_t{-50});  // the second's frame 150 now at A (100)
        QVERIFY(Find<QLabel>(*plotted.Plot, "Label_Plot_Compared")
                    ->text()
                    .contains(QStringLiteral("second.osc, shifted by -50 frames")));

        // At frame 100 the second shows its frame 150: the same samples as the first's 150.
        lanes.Set_Cursor(100);
        converter::Converter_State state = plotted.Window->State();
        const converter::Plot_Recording recording =
            converter::Open_Plot_Recording(converter::Request_Of(state));
        const converter::Frame_Reader reader = recording.Reader();
        const std::vector<std::int16_t> at_100 = reader.Read(100, 1);
        const std::vector<std::int16_t> at_150 = reader.Read(150, 1);
        auto* readout = Find<QTableWidget>(*plotted.Plot, "Table_Plot_Readout");
        // Column 3 holds the second recording's value and column 4 its value less the first's;
        // column 3 has to be visible now.
        QVERIFY(!readout->isColumnHidden(3));
        const int decimals = state.Config_Records[0].Prec;
        // Row 0 of the readout is the time, so the first channel is in row 1. Samples are whole
        // numbers, and the channel's Prec says how many decimals to show.
        QCOMPARE(readout->item(1, 3)->text(), QString::fromStdString(converter::Fixed_Point_Text(
                                                  at_150[0], decimals, state.Decimal_Separator)));
        // Worked out in 32 bits because the difference of two 16-bit samples may not fit in 16:
        // 30000 - (-30000) is 60000.
        QCOMPARE(readout->item(1, 4)->text(),
                 QString::fromStdString(converter::Fixed_Point_Text(
                     std::int32_t{at_150[0]} - at_100[0], decimals, state.Decimal_Separator)));

        // A drag with Ctrl moves the second by the frames dragged over.
        lanes.Show_Frames(0, 1000);
        const QRect area = lanes.Plot_Area();
        const QPoint from(area.left() + area.width() / 4, area.center().y());
        const QPoint to = from + QPoint(area.width() / 10, 0);
        Send_Mouse(lanes, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                   Qt::ControlModifier);
        Send_Mouse(lanes, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        Send_Mouse(lanes, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                   Qt::ControlModifier);
        const double dragged = (area.width() / 10) * 1000.0 / area.width();
        // Adding 50 takes out the shift from Align and leaves what the drag did. The shift is a
        // whole number of frames, so it may differ from the exact distance by less than one.
        QVERIFY2(std::abs(static_cast<double>(lanes.Shift() + 50) - dragged) < 1.0,
                 qPrintable(QString::number(lanes.Shift())));
        QCOMPARE(lanes.Range().First(), 0.0);  // the view stayed

        // Statistics of A to B for both: the second's over its own frames there.
        lanes.Set_Cursor(400);
        lanes.Fix_Mark(1);
        Find<QPushButton>(*plotted.Plot, "Button_Plot_Statistics")->click();
        converter::ui::TForm_Statistics* statistics = plotted.Plot->Statistics();
        QTRY_VERIFY_WITH_TIMEOUT(statistics->Ready(), Wait_Ms);
        auto* table = Find<QTableWidget>(*statistics, "Table_Stats");
        std::vector<std::size_t> shown;
        std::vector<std::string> captions;
        for (std::size_t i = 0; i < state.Config_Records.size(); ++i) {
            captions.push_back(converter::Plot_Texts(state).Lanes[i].Caption);
            if (state.Config_Records[i].Active) {
                shown.push_back(i);
            }
        }
        const auto rows = static_cast<int>(shown.size());
        // Two rows come on top of the channels of both recordings. With 12 channels that makes 26
        // rows: second.osc is named in row 13 and its first channel is in row 14.
        QCOMPARE(table->rowCount(), 2 * rows + 2);
        QCOMPARE(table->item(rows + 1, 0)->text(), QStringLiteral("second.osc"));
        test_support::Recording_Outlets outlets;
        const std::int64_t shift = lanes.Shift();
        // The same request with only the recording replaced, so the second is read with the same
        // configuration as the first.
        converter::Conversion_Request second_request = converter::Request_Of(state);
        second_request.Recording = plotted.Folder / "second.osc";
        // The second's frames under A to B start at 100 - shift: with a shift of 50 they are its
        // frames 50 to 350.
        const auto second = converter::Statistics_Lines(
            converter::Statistics_Titles(state, true),
            converter::Range_Statistics(converter::Open_Plot_Recording(second_request), shown,
                                        100 - shift, 301, outlets),
            captions, state.Config_Records, recording.Frequency, state.Decimal_Separator);
        for (int column = 0; column < table->columnCount(); ++column) {
            QCOMPARE(table->item(rows + 2, column)->text(),
                     QString::fromLatin1(second[1][static_cast<std::size_t>(column)].Text));
        }
    }

    // In Russian the window's words are Russian, and none is cut.
    void RussianTexts() {
        // The language is given to the state before the window is built, so the texts are Russian
        // from the start; switching while a plot is open is checked in another test.
        Plotted plotted("Russian");
        QCOMPARE(Find<QPushButton>(*plotted.Plot, "Button_Plot_Convert_Range")->text(),
                 UTF8("Конвертировать этот участок"));
        QCOMPARE(Find<QPushButton>(*plotted.Plot, "Button_Plot_Save_Picture")->accessibleName(),
                 UTF8("Сохранить рисунок"));
        QVERIFY(plotted.Plot->windowTitle().startsWith(UTF8("График: sample.osc")));
        QCOMPARE(Find<QPushButton>(*plotted.Window, "Button_GEN_Plot")->text(), UTF8("График"));
        auto* readout = Find<QTableWidget>(*plotted.Plot, "Table_Plot_Readout");
        QCOMPARE(readout->horizontalHeaderItem(1)->text(), UTF8("Значение"));
        QCOMPARE(readout->accessibleName(), UTF8("Показания"));
        QCOMPARE(readout->item(0, 0)->text(), UTF8("Время, с"));
        // Cut_Texts returns the texts that do not fit their widgets. An empty list is expected,
        // and a failure prints the ones that are cut.
        QCOMPARE(test_support::Cut_Texts(*plotted.Plot), QStringList());

        Find<QPushButton>(*plotted.Plot, "Button_Plot_Statistics")->click();
        converter::ui::TForm_Statistics* statistics = plotted.Plot->Statistics();
        QTRY_VERIFY_WITH_TIMEOUT(statistics->Ready(), Wait_Ms);
        QCOMPARE(statistics->windowTitle(), UTF8("Статистика: sample.osc"));
        auto* table = Find<QTableWidget>(*statistics, "Table_Stats");
        QCOMPARE(table->horizontalHeaderItem(1)->text(), UTF8("Наименьшее"));
        QCOMPARE(table->item(0, 0)->text(), UTF8("Обороты,об/мин"));
        QCOMPARE(Find<QPushButton>(*statistics, "Button_Stats_Save")->text(), UTF8("Сохранить…"));
        // Checked window by window, as the statistics and the map have labels and buttons of their
        // own.
        QCOMPARE(test_support::Cut_Texts(*statistics), QStringList());

        Find<QPushButton>(*plotted.Plot, "Button_Plot_XY")->click();
        converter::ui::TForm_XY* xy = plotted.Plot->XY();
        QTRY_VERIFY_WITH_TIMEOUT(xy->Ready(), Wait_Ms);
        QCOMPARE(xy->windowTitle(), UTF8("Карта XY: sample.osc"));
        QCOMPARE(Find<QComboBox>(*xy, "ComboBox_XY_Z")->itemText(0), UTF8("кадров в точке"));
        QCOMPARE(Find<QPushButton>(*xy, "Button_XY_Save_Map")->text(), UTF8("Сохранить карту…"));
        QCOMPARE(test_support::Cut_Texts(*xy), QStringList());
        QCOMPARE(Find<QPushButton>(*plotted.Plot, "Button_Plot_Compare")->text(),
                 UTF8("Сравнить…"));
    }

    // A recording cut inside a frame (or a configuration of other channels) is plotted as far
    // as its whole frames go, and the plot says so; a whole one says nothing.
    void CutLastFrameIsSaid_data() {
        // Qt Test runs the test of the same name once for each row added here. said begins the
        // plot's own message; left_out is the longer wording in the windows that compute from the
        // frames.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("left_out");
        QTest::newRow("English") << "English"
                                 << "The last frame holds 4 of 14 samples"
                                 << "The last frame holds 4 of 14 samples and is left out";
        QTest::newRow("Russian") << "Russian" << UTF8("В последнем кадре отсчётов: 4 из 14")
                                 << UTF8("В последнем кадре отсчётов: 4 из 14, он не учтён");
    }
    void CutLastFrameIsSaid() {
        QFETCH(QString, language);
        QFETCH(QString, said);
        QFETCH(QString, left_out);
        // The counterpart with a whole recording: the labels exist but must stay hidden, in the
        // plot as well as in its statistics.
        Plotted whole(language.toStdString());
        QVERIFY(!Find<QLabel>(*whole.Plot, "Label_Plot_Cut_Frame")->isVisible());
        Find<QPushButton>(*whole.Plot, "Button_Plot_Statistics")->click();
        QVERIFY(whole.Plot->Statistics() != nullptr);
        QVERIFY(!Find<QLabel>(*whole.Plot->Statistics(), "Label_Stats_Cut_Frame")->isVisible());

        Temp_Folder folder;
        for (const char* name : {"KV_ECU.cfg", "Russian.lng"}) {
            Copy_Data(folder, name);
        }
        // Cut at a byte count that does not fall on a frame boundary. A frame of 14 samples of 16
        // bits is 28 bytes, and 8 bytes remain after the last whole one: the 4 samples the message
        // speaks of.
        folder.Write("cut.osc",
                     Read_Bytes(std::string(DATA_FOLDER) + "/sample.osc").substr(0, 50000));
        converter::Converter_State state = Window_State(folder, language.toStdString());
        state.Settings.File_OSC_Name = "cut.osc";
        TForm_OSC window(std::move(state));
        window.show();
        TForm_Plot* plot = window.Show_Plot();
        QVERIFY(plot != nullptr);
        auto* label = Find<QLabel>(*plot, "Label_Plot_Cut_Frame");
        // The message has to be there as soon as the plot is open, before the summary has been
        // read.
        QVERIFY(label->isVisible());
        QVERIFY2(label->text().startsWith(said), qPrintable(label->text()));
        QCOMPARE(label->accessibleName(), label->text());
        QTRY_VERIFY_WITH_TIMEOUT(plot->Summary_Ready(), Wait_Ms);

        // The statistics and the map of its frames say it too: the frame is left out.
        Find<QPushButton>(*plot, "Button_Plot_Statistics")->click();
        // Both windows are opened before either is awaited, so they also have to manage side by
        // side.
        Find<QPushButton>(*plot, "Button_Plot_XY")->click();
        QVERIFY(plot->Statistics() != nullptr && plot->XY() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(plot->Statistics()->Ready() && plot->XY()->Ready(), Wait_Ms);
        for (QLabel* cut : {Find<QLabel>(*plot->Statistics(), "Label_Stats_Cut_Frame"),
                            Find<QLabel>(*plot->XY(), "Label_XY_Cut_Frame")}) {
            QVERIFY(cut->isVisible());
            QVERIFY2(cut->text().startsWith(left_out), qPrintable(cut->text()));
            QCOMPARE(cut->accessibleName(), cut->text());
        }
    }

    // Closing the plot while a long recording is summarized stops the worker.
    void ClosingWhileReadingStopsTheWorker() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        Copy_Data(folder, "Russian.lng");
        std::filesystem::copy_file(std::string(DATA_FOLDER) + "/sample.osc", folder / "long.osc");
        // Lengthens the copy to 64 MiB, filling it with zeros: some 2.4 million frames of 28
        // bytes, enough for the reading to be under way while the test acts.
        std::filesystem::resize_file(folder / "long.osc", 64 * 1024 * 1024);
        converter::Converter_State state = Window_State(folder);
        state.Settings.File_OSC_Name = "long.osc";
        TForm_OSC window(std::move(state));
        window.show();
        TForm_Plot* plot = window.Show_Plot();
        QVERIFY(plot != nullptr);
        QVERIFY(plot->isVisible());
        QVERIFY(!plot->Summary_Ready());  // it is told so by an event not yet handled
        Find<QPushButton>(*plot, "Button_Plot_Cancel")->click();
        // Waits with the event loop running, as the plot does not have to be gone yet when the
        // click returns.
        QTRY_VERIFY(window.findChild<TForm_Plot*>() == nullptr);

        // Another recording opened, or the language changed, while a plot reads.
        plot = window.Show_Plot();
        QVERIFY(plot != nullptr && !plot->Summary_Ready());
        window.Open_Recording_File(QString::fromStdString(folder / "long.osc"));
        // Here nothing is awaited: opening a recording must have removed the old plot by the time
        // it returns.
        QVERIFY(window.findChild<TForm_Plot*>() == nullptr);
        plot = window.Show_Plot();
        QVERIFY(plot != nullptr);
        // Set up before the language is changed, so that the end of the summary cannot slip past
        // it.
        QSignalSpy ready(plot, &TForm_Plot::Summary_Finished);
        for (QAction* language : Find<QMenu>(window, "Menu_Language")->actions()) {
            // Menu texts may contain an ampersand marking the access key, which is removed before
            // comparing.
            if (language->text().remove(QLatin1Char('&')) == QStringLiteral("Russian")) {
                language->trigger();
            }
        }
        // The same plot object must have changed its words in place, and the reading must then go
        // on to its end instead of being dropped.
        QCOMPARE(Find<QPushButton>(*plot, "Button_Plot_Home")->text(), UTF8("Показать всё"));
        QVERIFY(ready.wait(Wait_Ms));
        QVERIFY(plot->Summary_Ready());
    }

    // A recording and a working folder named in scripts that no one code page holds together.
    void RecordingInAFolderOfAnyScriptIsPlotted() {
        // Cyrillic and Greek letters stand together in the folder name, so a path turned into an
        // 8-bit code page on the way would lose some of them and the recording would not open.
        Plotted plotted("English", " Записи Ивана Σ");
        QVERIFY(plotted.Plot->windowTitle().contains(QStringLiteral("sample.osc")));
        const QImage picture = plotted.Lanes->grab().toImage();
        const QRgb background = plotted.Lanes->palette().base().color().rgb();
        QVERIFY(Trace_Pixels(picture, plotted.Lanes->Lane_Band(0), background) > 0);
    }

    // While the summary is built, the lanes draw the part read so far and nothing past it.
    void PartOfTheSummaryIsDrawnAsFarAsItGoes() {
        Temp_Folder folder;
        // Samples of 2 channels lie interleaved, so 200000 samples make 100000 frames.
        std::vector<std::int16_t> samples(2 * 100000);  // read in four blocks
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Scatters the values over 0 to 1999 in a repeatable way: 0, 1919, 1838 and so on. The
            // trace is therefore dense and easy to find in the picture.
            samples[i] = static_cast<std::int16_t>((i * 7919) % 2000);
        }
        const std::string path = folder.Write("trip.osc", test_support::Samples(samples));
        // Owns the open file. The reader and Summarize use the handle it lends, so it has to
        // outlive them and the lanes that are given the reader.
        platform::Open_File file(platform::Open_Regular_File(path));
        const converter::Frame_Reader reader(file.get(), path, 0, 2, 100000);
        std::vector<converter::Recording_Summary> parts;
        test_support::Recording_Outlets outlet;
        converter::Progress_Stepper progress(outlet, 100000);
        // The callback takes over a summary of the frames read so far; with 50000 as the step,
        // exactly one such part is expected on the way.
        converter::Summarize(
            {file.get(), path, 0, static_cast<std::int64_t>(samples.size()), 2}, progress,
            {50000, [&](converter::Recording_Summary part) { parts.push_back(std::move(part)); }});
        QCOMPARE(parts.size(), std::size_t{1});
        // Taken before the part is moved into the lanes below, since it cannot be relied on
        // afterwards.
        const double covered = static_cast<double>(parts[0].Frames()) / 100000;
        // The part must end well inside the recording, so that there is a read stretch and an
        // unread one to look at.
        QVERIFY(covered > 0.5 && covered < 0.9);

        // The lanes are made on their own, without the plot window, so no background reading can
        // replace the partial summary before the picture is taken.
        Plot_Lanes lanes(reader, 0, '.', nullptr);
        lanes.resize(900, 300);  // "Reading the recording" stays in the middle
        lanes.Set_Lanes({{0, QStringLiteral("one"), 0}});
        lanes.Set_Summary(
            std::make_shared<const converter::Recording_Summary>(std::move(parts[0])));
        const QImage picture = lanes.grab().toImage();
        const QRgb background = lanes.palette().base().color().rgb();
        const QRect band = lanes.Lane_Band(0);
        const int caption = lanes.fontMetrics().lineSpacing();
        // Cuts a piece out of the lane by shares of its width, below the caption: on a band 800
        // pixels wide, 0.02 to 0.2 starts 16 pixels in and is 144 wide.
        const auto strip = [&](double from, double to) {
            return QRect(band.left() + static_cast<int>(band.width() * from), band.top() + caption,
                         static_cast<int>(band.width() * (to - from)), band.height() - caption - 2);
        };
        QVERIFY(Trace_Pixels(picture, strip(0.02, 0.2), background) > 0);
        // Past the part read: the background and the scale's light grid lines only.
        int traced = 0;
        // Keeps 2 hundredths of the width away from the end of the part read and from the right
        // edge, so that a line ending there is not counted.
        const QRect past = strip(covered + 0.02, 0.98);
        for (int y = past.top(); y <= past.bottom(); ++y) {
            const QRgb row_start = picture.pixel(past.left(), y);
            for (int x = past.left(); x <= past.right(); ++x) {
                // A grid line is one colour across its whole row.
                const QRgb at = picture.pixel(x, y);
                // A pixel counts as trace only if it differs from both the background and the
                // first pixel of its row. On a grid line all pixels equal that first one, so the
                // line adds nothing.
                traced += at != background && at != row_start ? 1 : 0;
            }
        }
        QCOMPARE(traced, 0);
    }

    // A recording that cannot be opened, no configuration, or a header whose frequency is no
    // whole number (as a conversion refuses it) is said, and no plot opens.
    void WhatKeepsAPlotFromOpeningIsSaid() {
        // Configuration tells whether the configuration file is put into the folder, and Said is a
        // piece of the message expected. Bad_Frequency defaults to false, so only the case that
        // spoils the header names it.
        struct Case {
            bool Configuration;
            const char* Said;
            bool Bad_Frequency = false;
        };
        for (const Case& c :
             {Case{true, "cannot open the recording"}, Case{false, "KV_ECU.cfg: no such file"},
              Case{true, "sample.osc: the frequency field \"  x\" is not a whole number", true}}) {
            Temp_Folder folder;
            if (c.Configuration) {
                Copy_Data(folder, "KV_ECU.cfg");
            }
            Copy_Data(folder, "sample.osc");
            if (c.Bad_Frequency) {
                std::string recording = Read_Bytes(folder / "sample.osc");
                // The frequency field is the first three characters of the file. Replacing the
                // third gives the two spaces and x quoted in the expected message.
                recording[2] = 'x';
                folder.Write("sample.osc", recording);
            }
            converter::Converter_State state = Window_State(folder);
            state.Settings.File_OSC_Name = "sample.osc";
            TForm_OSC window(std::move(state));
            window.show();
            // Only the first case loses its recording, and only after the window has taken it, so
            // it is opening the plot that fails. In the other two the file stays, so that the
            // message is about the configuration or the header.
            if (c.Configuration && !c.Bad_Frequency) {
                std::filesystem::remove(folder / "sample.osc");  // gone after it was opened
            }
            // No plot may be handed out in any of the cases; the message is then looked for on the
            // main window.
            QCOMPARE(window.Show_Plot(), nullptr);
            QMessageBox* box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box"));
            QVERIFY(box != nullptr);
            QVERIFY2(box->text().contains(QString::fromLatin1(c.Said)), qPrintable(box->text()));
        }
    }
};

// Supplies main with a QApplication, which widgets need. The class with Q_OBJECT is defined in a
// .cpp file, so the code moc makes for it has to be included here, after the class.
QTEST_MAIN(TForm_Plot_Test)
#include "TForm_Plot_test.moc"
