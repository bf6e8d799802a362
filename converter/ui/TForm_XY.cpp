/*
 * Draws a range's frames as coloured points of one channel over another, beside a table of the
 * same frames sorted into cells between edges. Show_Range fills the choices and calls
 * Choices_Changed, which a new choice, edited edges or a resize also reach; it turns the fields
 * into View_ and Map_, and Start_Job hands copies to an XY_Job on a worker. Job_Ended takes the
 * results, paints the picture, shows the map and enables saving. The points are made for the
 * picture's size in pixels, so a result for another size is dropped and made anew.
 */
#include "converter/ui/TForm_XY.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/plot/Map_Table.h"
#include "converter/core/workbook/Number_Texts.h"
#include "converter/ui/Plot_Job.h"
#include "converter/ui/Table_Lines_View.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Job_Thread.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Mnemonics.h"
#include "ui_common/Named_Widget.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

using namespace ui_common;

namespace {

// Room around the points for the axes' values.
constexpr int Left_Margin = 56;
constexpr int Bottom_Margin = 22;
constexpr int Edge_Margin = 8;

// The hue is 0.66 * (1 - share): share 0 gives 0.66 (blue), 0.5 gives 0.33 (green) and 1 gives 0
// (red). The clamp keeps the hue in that span for shares outside 0 to 1.
QColor Shade(double share) {
    // Blue for few (or low), through green and yellow, to red for many (or high).
    return QColor::fromHsvF(static_cast<float>(0.66 * (1.0 - std::clamp(share, 0.0, 1.0))), 0.85F,
                            0.9F);
}

// Joined with blanks and written with a decimal point whatever the separator in the settings,
// because the text goes into the edge fields, which Choices_Changed reads back with Parse_Edges.
QString Edges_Text(const std::vector<double>& edges, int decimals) {
    QStringList texts;
    for (const double edge : edges) {
        texts.push_back(QString::fromStdString(Edge_Text(edge, decimals, '.')));
    }
    return texts.join(QLatin1Char(' '));
}

}  // namespace

// Makes the points and the map on a worker. The window reads the results only after the worker
// has ended.
struct XY_Job final : Plot_Job {
    // Works only from the members Start_Job filled, so choices changed meanwhile do not disturb
    // it. View.Z goes into both results, so the colours and the cells show the same quantity.
    void Run() {
        Attempt([this] {
            Grid = Build_XY_Grid(Recording, Records, View, First, Count, *this);
            Map = Build_XY_Map(Recording, Records, X, Y, View.Z, First, Count, *this);
        });
    }

    Plot_Recording Recording;  // where and how to read; the job opens a file of its own
    // A copy, so the worker does not read the main window's settings while they may change.
    Config_Records Records;
    XY_View View;
    // The channel and edges of each axis, as parsed from the fields when the job was started.
    Map_Axis X;
    Map_Axis Y;
    std::int64_t First = 0;
    std::int64_t Count = 0;
    // Grid feeds Paint_Picture and is then let go with the job; Map moves into the window's Map_.
    XY_Grid Grid;
    XY_Map Map;
};

// Keeps references to state and recording, so both must outlive the window.
TForm_XY::TForm_XY(Converter_State& state, const Plot_Recording& recording, QWidget* parent)
    : QWidget(parent, Qt::Window), State_(state), Recording_(recording) {
    setObjectName(QStringLiteral("Form_XY"));
    // Closing deletes the window, and with it the worker of a job under way.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Window_Font());
    Build_Controls();
    Let_Enter_Press_Buttons(*this);
}

TForm_XY::~TForm_XY() {
    // Ends the worker while the window's members are still there; null between jobs, when nothing
    // is deleted.
    delete Worker_;  // stops the job and waits for it
}

// The boxes stay empty here and the labels without text; Show_Range fills them, and tells its
// first call by the empty X box.
void TForm_XY::Build_Controls() {
    Label_XY_X_ = Make<QLabel>("Label_XY_X", this);
    Label_XY_Y_ = Make<QLabel>("Label_XY_Y", this);
    Label_XY_Z_ = Make<QLabel>("Label_XY_Z", this);
    Label_XY_Divided_By_ = Make<QLabel>("Label_XY_Divided_By", this);
    Label_XY_X_Edges_ = Make<QLabel>("Label_XY_X_Edges", this);
    Label_XY_Y_Edges_ = Make<QLabel>("Label_XY_Y_Edges", this);
    ComboBox_XY_X_ = Make<QComboBox>("ComboBox_XY_X", this);
    ComboBox_XY_Y_ = Make<QComboBox>("ComboBox_XY_Y", this);
    ComboBox_XY_Z_ = Make<QComboBox>("ComboBox_XY_Z", this);
    ComboBox_XY_Divided_By_ = Make<QComboBox>("ComboBox_XY_Divided_By", this);
    Edit_XY_X_Edges_ = Make<QLineEdit>("Edit_XY_X_Edges", this);
    Edit_XY_Y_Edges_ = Make<QLineEdit>("Edit_XY_Y_Edges", this);
    // A buddy takes the focus when its label's mnemonic is pressed. Apply_Texts also reaches the
    // fields through buddy() without a check for null, so a label in its list needs its partner
    // here.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {Label_XY_X_, ComboBox_XY_X_},         {Label_XY_Y_, ComboBox_XY_Y_},
        {Label_XY_Z_, ComboBox_XY_Z_},         {Label_XY_Divided_By_, ComboBox_XY_Divided_By_},
        {Label_XY_X_Edges_, Edit_XY_X_Edges_}, {Label_XY_Y_Edges_, Edit_XY_Y_Edges_}};
    for (const auto& [label, widget] : buddies) {
        label->setBuddy(widget);
    }
    Label_XY_Range_ = Make<QLabel>("Label_XY_Range", this);
    Label_XY_Range_->setWordWrap(true);
    Label_XY_Cut_Frame_ = Make<QLabel>("Label_XY_Cut_Frame", this);
    Label_XY_Cut_Frame_->setWordWrap(true);
    Label_XY_Cut_Frame_->setVisible(Recording_.Cut_Frame_Samples != 0);
    Picture_XY_ = Make<QLabel>("Picture_XY", this);
    // An explicit minimum also overrides the label's own, which would follow its pixmap and keep
    // the window from being made smaller than the last picture.
    Picture_XY_->setMinimumSize(320, 240);
    // Lets the label grow past its pixmap, so that Points_Size follows the window.
    Picture_XY_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Picture_XY_->setAlignment(Qt::AlignCenter);
    Table_XY_Map_ = Make<QTableWidget>("Table_XY_Map", this);
    Table_XY_Map_->verticalHeader()->hide();
    Table_XY_Map_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table_XY_Map_->verticalHeader()->setDefaultSectionSize(Table_XY_Map_->fontMetrics().height() +
                                                           4);
    Table_XY_Map_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table_XY_Map_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Button_XY_Save_Map_ = Make_Button("Button_XY_Save_Map", this);
    Button_XY_Save_Picture_ = Make_Button("Button_XY_Save_Picture", this);
    Button_XY_Close_ = Make_Button("Button_XY_Close", this);

    auto* choices = new QGridLayout;
    choices->addWidget(Label_XY_X_, 0, 0);
    choices->addWidget(ComboBox_XY_X_, 0, 1);
    choices->addWidget(Label_XY_X_Edges_, 0, 2);
    choices->addWidget(Edit_XY_X_Edges_, 0, 3);
    choices->addWidget(Label_XY_Y_, 1, 0);
    choices->addWidget(ComboBox_XY_Y_, 1, 1);
    choices->addWidget(Label_XY_Y_Edges_, 1, 2);
    choices->addWidget(Edit_XY_Y_Edges_, 1, 3);
    choices->addWidget(Label_XY_Z_, 2, 0);
    choices->addWidget(ComboBox_XY_Z_, 2, 1);
    choices->addWidget(Label_XY_Divided_By_, 2, 2);
    choices->addWidget(ComboBox_XY_Divided_By_, 2, 3);
    // Only the column with the edge fields widens with the window, as lists of edges can be long.
    choices->setColumnStretch(3, 1);
    auto* middle = new QHBoxLayout;
    // The picture gets three fifths of the spare width, the map two.
    middle->addWidget(Picture_XY_, 3);
    middle->addWidget(Table_XY_Map_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_XY_Save_Map_);
    buttons->addWidget(Button_XY_Save_Picture_);
    buttons->addStretch(1);
    buttons->addWidget(Button_XY_Close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(Label_XY_Range_);
    layout->addWidget(Label_XY_Cut_Frame_);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    for (QComboBox* box :
         {ComboBox_XY_X_, ComboBox_XY_Y_, ComboBox_XY_Z_, ComboBox_XY_Divided_By_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            // Clearing and refilling a box in Show_Range changes its index too. Without this check
            // each such step would overwrite edges and start a job.
            if (Filling_) {
                return;
            }
            // A new axis gets round edges of its own.
            if (box == ComboBox_XY_X_) {
                // setText does not emit editingFinished, so the new edges do not start a job by
                // themselves; the one call below does it for all four boxes.
                Edit_XY_X_Edges_->setText(
                    Default_Edges_Text(static_cast<std::size_t>(box->currentIndex())));
            } else if (box == ComboBox_XY_Y_) {
                Edit_XY_Y_Edges_->setText(
                    Default_Edges_Text(static_cast<std::size_t>(box->currentIndex())));
            }
            Choices_Changed();
        });
    }
    for (QLineEdit* edit : {Edit_XY_X_Edges_, Edit_XY_Y_Edges_}) {
        // Comes with Enter or when the field loses the focus, not with each key, so a half-typed
        // list is not parsed.
        connect(edit, &QLineEdit::editingFinished, this, &TForm_XY::Choices_Changed);
    }
    connect(Button_XY_Save_Map_, &QPushButton::clicked, this, [this] {
        const QFileInfo recording(Shown_Path(Recording_.Path));
        const QString path = Choose_Table_File(
            this, Button_XY_Save_Map_->accessibleName(),
            recording.dir().filePath(recording.completeBaseName() + QStringLiteral(" map.csv")));
        if (!path.isEmpty()) {
            Save_Map(path);
        }
    });
    connect(Button_XY_Save_Picture_, &QPushButton::clicked, this, [this] {
        const QFileInfo recording(Shown_Path(Recording_.Path));
        QString path = QFileDialog::getSaveFileName(
            this, Button_XY_Save_Picture_->accessibleName(),
            recording.dir().filePath(recording.completeBaseName() + QStringLiteral(" XY.png")),
            QStringLiteral("PNG (*.png)"));
        // A name typed without a suffix, such as "run", becomes "run.png"; one with a suffix is
        // kept as typed.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".png");
        }
        if (!path.isEmpty()) {
            Save_Picture(path);
        }
    });
    connect(Button_XY_Close_, &QPushButton::clicked, this, &QWidget::close);
    // Nothing can be saved before Job_Ended has painted a first picture and filled the map.
    Button_XY_Save_Map_->setEnabled(false);
    Button_XY_Save_Picture_->setEnabled(false);
}

// Reads Texts_, so Show_Range must have stored the new texts before calling it.
void TForm_XY::Apply_Texts() {
    const int charset = Texts_.Language_Charset;
    const auto shown = [charset](const std::string& text) { return Shown_Text(text, charset); };
    setWindowTitle(shown(Texts_.XY_Caption).arg(QFileInfo(Shown_Path(Recording_.Path)).fileName()));
    const std::pair<QLabel*, const std::string*> labels[] = {
        {Label_XY_X_, &Texts_.XY_X},
        {Label_XY_Y_, &Texts_.XY_Y},
        {Label_XY_Z_, &Texts_.XY_Z},
        {Label_XY_Divided_By_, &Texts_.XY_Divided_By},
        {Label_XY_X_Edges_, &Texts_.XY_X_Edges},
        {Label_XY_Y_Edges_, &Texts_.XY_Y_Edges}};
    for (const auto& [label, text] : labels) {
        label->setText(shown(*text));
        // The field is read out under its label's text, since it has none of its own.
        label->buddy()->setAccessibleName(label->text());
    }
    const std::pair<QPushButton*, const std::string*> buttons[] = {
        {Button_XY_Save_Map_, &Texts_.XY_Save_Map},
        {Button_XY_Save_Picture_, &Texts_.Button_Save_Picture},
        {Button_XY_Close_, &Texts_.Stats_Close}};
    for (const auto& [button, text] : buttons) {
        button->setText(shown(*text));
        // The Save buttons' accessible names also serve as the titles of their file dialogs.
        button->setAccessibleName(Without_Mnemonic(button->text()));
    }
    Table_XY_Map_->setAccessibleName(shown(Texts_.XY_Map));
    Label_XY_Cut_Frame_->setText(Cut_Frame_Text(Texts_, Recording_));
    Label_XY_Cut_Frame_->setAccessibleName(Label_XY_Cut_Frame_->text());
    Picture_XY_->setAccessibleName(windowTitle());
}

void TForm_XY::Show_Range(const Recording_Summary& summary, const Frame_Reader& reader,
                          const std::vector<std::size_t>& shown, std::int64_t first,
                          std::int64_t count, bool between_marks, const Plot_Window_Texts& texts) {
    // Texts_, First_ and Count_ come first: Apply_Texts needs the texts, and the job started at
    // the end takes its range from the other two.
    Texts_ = texts;
    First_ = first;
    Count_ = count;
    Apply_Texts();
    // Extents are wanted for all lanes, not just those shown, because X and Y can be set to any
    // lane. The channel number is then the index into Extremes_.
    std::vector<std::size_t> every(Texts_.Lanes.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
        every[i] = i;
    }
    // One column over the whole range, so each channel gets a single least and greatest, taken
    // from the summary without waiting for a worker.
    const auto extents = Column_Extents(summary, reader, every, static_cast<double>(first),
                                        static_cast<double>(first + count), 1);
    Extremes_.clear();
    for (const auto& extent : extents) {
        // A channel without an extent still gets an entry; leaving it out would shift the channels
        // after it.
        Extremes_.push_back(extent.empty() ? No_Extent : extent[0]);
    }
    // Kept apart from the label, because Choices_Changed has to put it back after a message has
    // taken its place.
    Range_Text_ = Statistics_Range_Text(Texts_, first + 1, first + count, between_marks);
    Label_XY_Range_->setText(Shown_Text(Range_Text_, Texts_.Language_Charset));
    Label_XY_Range_->setAccessibleName(Label_XY_Range_->text());

    // Keep the choices a second range is shown with; the first time, the first two shown.
    const bool first_time = ComboBox_XY_X_->count() == 0;
    // With channels 3 and 7 shown, X starts at 3 and Y at 7; with only 3 shown, Y falls back to 0.
    // Later calls read the present indexes here, before clear() loses them.
    const int x = first_time ? (shown.empty() ? 0 : static_cast<int>(shown[0]))
                             : ComboBox_XY_X_->currentIndex();
    const int y = first_time ? (shown.size() < 2 ? 0 : static_cast<int>(shown[1]))
                             : ComboBox_XY_Y_->currentIndex();
    const int z = first_time ? 0 : ComboBox_XY_Z_->currentIndex();
    const int divisor = first_time ? 0 : ComboBox_XY_Divided_By_->currentIndex();
    // Keeps the boxes' handlers quiet until all four are filled and set again.
    Filling_ = true;
    for (QComboBox* box :
         {ComboBox_XY_X_, ComboBox_XY_Y_, ComboBox_XY_Z_, ComboBox_XY_Divided_By_}) {
        box->clear();
        // Z and the divisor have an entry ahead of the lanes that means no channel, so lane i
        // stands at index i + 1 there but at index i in X and Y. Choices_Changed undoes this by
        // subtracting 1.
        if (box == ComboBox_XY_Z_) {
            box->addItem(Shown_Text(Texts_.XY_Frame_Count, Texts_.Language_Charset));
        } else if (box == ComboBox_XY_Divided_By_) {
            box->addItem(Shown_Text(Texts_.XY_None, Texts_.Language_Charset));
        }
        for (const Plot_Lane& lane : Texts_.Lanes) {
            box->addItem(Shown_Text(lane.Caption, Texts_.Language_Charset));
        }
    }
    ComboBox_XY_X_->setCurrentIndex(x);
    ComboBox_XY_Y_->setCurrentIndex(y);
    ComboBox_XY_Z_->setCurrentIndex(z);
    ComboBox_XY_Divided_By_->setCurrentIndex(divisor);
    Filling_ = false;
    // New edges over this range's values.
    Edit_XY_X_Edges_->setText(Default_Edges_Text(static_cast<std::size_t>(x)));
    Edit_XY_Y_Edges_->setText(Default_Edges_Text(static_cast<std::size_t>(y)));
    for (QLineEdit* edit : {Edit_XY_X_Edges_, Edit_XY_Y_Edges_}) {
        edit->setCursorPosition(0);  // the first edges in sight
    }
    // The handlers were silenced and setText tells nobody, so the job has to be started here.
    Choices_Changed();
}

// A least above the greatest means there are no values to span; the edges are then made over 0 to
// 1, so that the field still holds a usable list. A channel number out of range is treated the
// same way.
QString TForm_XY::Default_Edges_Text(std::size_t channel) const {
    const Min_Max extent = channel < Extremes_.size() ? Extremes_[channel] : No_Extent;
    const int decimals = Decimals_Of(State_.Config_Records, channel);
    return Edges_Text(extent.Min > extent.Max ? Round_Edges(0, 1, decimals)
                                              : Round_Edges(extent.Min, extent.Max, decimals),
                      decimals);
}

// Turns the fields into View_ and Map_ and starts a job for them. The two are set together, so the
// picture and the map stand for the same choices.
void TForm_XY::Choices_Changed() {
    const auto x_edges = Parse_Edges(Edit_XY_X_Edges_->text().toStdString());
    const auto y_edges = Parse_Edges(Edit_XY_Y_Edges_->text().toStdString());
    // If either list cannot be parsed, the label says so and View_, Map_ and the picture stay as
    // they are; no job is started.
    if (!x_edges || !y_edges) {
        const QString said = Shown_Text(Texts_.XY_Bad_Edges, Texts_.Language_Charset);
        Label_XY_Range_->setText(said);
        Label_XY_Range_->setAccessibleName(said);
        return;
    }
    // Puts the range back where a message about edges or a failed job may stand.
    Label_XY_Range_->setText(Shown_Text(Range_Text_, Texts_.Language_Charset));
    Label_XY_Range_->setAccessibleName(Label_XY_Range_->text());
    // An empty box has index -1, which would become a huge channel number in the unsigned type.
    View_.X = static_cast<std::size_t>(std::max(ComboBox_XY_X_->currentIndex(), 0));
    View_.Y = static_cast<std::size_t>(std::max(ComboBox_XY_Y_->currentIndex(), 0));
    // Starts from no channel, which stands for the count of frames. Index 3 in the Z box then
    // means channel 2. The divisor is read only when Z has a channel, as a count is not divided.
    View_.Z = {};
    if (ComboBox_XY_Z_->currentIndex() > 0) {
        View_.Z.Channel = static_cast<std::size_t>(ComboBox_XY_Z_->currentIndex() - 1);
        if (ComboBox_XY_Divided_By_->currentIndex() > 0) {
            View_.Z.Divided_By =
                static_cast<std::size_t>(ComboBox_XY_Divided_By_->currentIndex() - 1);
        }
    }
    // The points over the map's edges: what is outside them is in no cell either.
    View_.X_Least = x_edges->front();
    View_.X_Greatest = x_edges->back();
    View_.Y_Least = y_edges->front();
    View_.Y_Greatest = y_edges->back();
    // The size is remembered in View_, where Job_Ended and resizeEvent compare it with the
    // picture's size at that time.
    const QSize points = Points_Size();
    View_.Width = points.width();
    View_.Height = points.height();
    // The axes with no cells yet: Start_Job copies the axes out of it, and Job_Ended replaces it
    // with the filled map.
    Map_ = XY_Map{{View_.X, *x_edges}, {View_.Y, *y_edges}, View_.Z, {}};
    Start_Job();
}

// The part of the label inside the margins: 320 by 240 leaves 320 - 56 - 8 = 256 by 240 - 22 - 8 =
// 210 points. The floor of 16 keeps both sides positive whatever the label's size.
QSize TForm_XY::Points_Size() const {
    return {std::max(Picture_XY_->width() - Left_Margin - Edge_Margin, 16),
            std::max(Picture_XY_->height() - Bottom_Margin - Edge_Margin, 16)};
}

// Needs View_ and Map_ set by Choices_Changed, as it dereferences Map_ without a check.
void TForm_XY::Start_Job() {
    if (Worker_ != nullptr) {
        // Cut off before it is stopped, so that its Finished cannot be taken for the new job's.
        Worker_->disconnect(this);
        delete Worker_;  // the earlier choices' job
        Worker_ = nullptr;
    }
    // While this is false, resizeEvent starts no further jobs, and dragging the window's edge does
    // not restart the work at each step.
    Ready_ = false;
    Button_XY_Save_Map_->setEnabled(false);
    Button_XY_Save_Picture_->setEnabled(false);
    Job_ = std::make_shared<XY_Job>();
    Job_->Recording = Recording_.Place();
    Job_->Records = State_.Config_Records;
    Job_->View = View_;
    Job_->X = Map_->X;
    Job_->Y = Map_->Y;
    Job_->First = First_;
    Job_->Count = Count_;
    // Both functions share ownership of the job, so it stays alive for the worker even after the
    // window has let go of Job_.
    Worker_ =
        new Job_Thread([job = Job_] { job->Run(); }, [job = Job_] { job->Cancel = true; }, this);
    connect(Worker_, &Job_Thread::Finished, this, &TForm_XY::Job_Ended);
    Worker_->Start();
}

void TForm_XY::Job_Ended() {
    if (Worker_ == nullptr) {
        return;
    }
    // The worker is still sending the signal that led here, so its deletion waits for the event
    // loop.
    Worker_->deleteLater();
    Worker_ = nullptr;
    const std::shared_ptr<XY_Job> job = std::move(Job_);
    // A cancelled job may hold only part of its results, so nothing is shown.
    if (job->Cancelled()) {
        return;
    }
    if (job->Failed()) {
        // The reason takes the place of the range text. An earlier picture and map may still be on
        // view, but saving stays off.
        const QString reason = job->Problem_Text(Request_Of(State_));
        Label_XY_Range_->setText(reason);
        Label_XY_Range_->setAccessibleName(reason);
        return;
    }
    Map_ = std::move(job->Map);
    // Compared with the job's own View, the size its points were really made for. On a mismatch
    // neither Ready_ nor Finished is set off; the job started by Choices_Changed comes here again.
    if (QSize(job->View.Width, job->View.Height) != Points_Size()) {
        Choices_Changed();  // the window was laid out or resized meanwhile: points to its size
        return;
    }
    Paint_Picture(job->Grid);
    Show_Map();
    // Set only after the picture and the map are in place, and before Finished, so a listener
    // finds both ready to be saved.
    Ready_ = true;
    Button_XY_Save_Map_->setEnabled(true);
    Button_XY_Save_Picture_->setEnabled(true);
    emit Finished();
}

// Paints the grid's pixels straight into the image, then the frame and the four values with a
// QPainter. The grid is stored row by row; its Z lists are empty when only frames are counted.
void TForm_XY::Paint_Picture(const XY_Grid& grid) {
    // Format_RGB32 holds a QRgb in each pixel, which the writing through scanLine below depends
    // on.
    Picture_ = QImage(grid.Width + Left_Margin + Edge_Margin,
                      grid.Height + Bottom_Margin + Edge_Margin, QImage::Format_RGB32);
    Picture_.fill(Qt::white);
    // Z's shades by rank among the pixels' means, so that a few far-off points (gas time 0 on
    // petrol) do not paint the rest in one shade.
    std::vector<double> means;
    // Only pixels with a Z take part in the ranking. Without a Z the loop does nothing and
    // rank_share is not called.
    for (std::size_t i = 0; i < grid.Z_Frames.size(); ++i) {
        if (grid.Z_Frames[i] > 0) {
            means.push_back(static_cast<double>(grid.Z_Sums[i]) /
                            static_cast<double>(grid.Z_Frames[i]));
        }
    }
    std::sort(means.begin(), means.end());
    // Takes the middle of the places an equal mean occupies. Among the means 1, 2, 2 and 9, a 2
    // has 1 below and 3 up to and including it: (1 + 3) / 2 / 4 = 0.5. The 9 gets 0.875, and would
    // get the same if it were 900. A single mean has no rank and takes the middle shade.
    const auto rank_share = [&means](double mean) {
        if (means.size() < 2) {
            return 0.5;
        }
        const auto below = std::lower_bound(means.begin(), means.end(), mean) - means.begin();
        const auto above = std::upper_bound(means.begin(), means.end(), mean) - means.begin();
        return (static_cast<double>(below + above) / 2.0) / static_cast<double>(means.size());
    };
    // Logarithmic, so that sparse pixels stay apart from each other beside a crowded one: with 99
    // frames at most, a pixel of 9 gets log 10 / log 100 = 0.5, where a linear share would be
    // 0.09. At least 1 is taken, so the divisor is never 0.
    const double most = std::log1p(static_cast<double>(std::max<std::uint32_t>(grid.Most, 1)));
    for (int row = 0; row < grid.Height; ++row) {
        // Starts past the top and left margins, so that column 0 of the grid lands on the first
        // pixel inside the frame.
        auto* line = reinterpret_cast<QRgb*>(Picture_.scanLine(Edge_Margin + row)) + Left_Margin;
        for (int column = 0; column < grid.Width; ++column) {
            // In a grid 256 wide, row 2, column 5 is element 2 * 256 + 5 = 517. Widened before
            // multiplying, so that the product is not limited to int.
            const std::size_t at =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.Width) +
                static_cast<std::size_t>(column);
            // Pixels without a frame keep the white background.
            if (grid.Frames[at] == 0) {
                continue;
            }
            double share = std::log1p(static_cast<double>(grid.Frames[at])) / most;
            // With a Z, the share by frame count is replaced by the rank of the pixel's mean.
            if (!grid.Z_Frames.empty()) {
                if (grid.Z_Frames[at] == 0) {
                    line[column] = qRgb(160, 160, 160);  // frames without a Z
                    continue;
                }
                const double mean =
                    static_cast<double>(grid.Z_Sums[at]) / static_cast<double>(grid.Z_Frames[at]);
                share = rank_share(mean);
            }
            line[column] = Shade(share).rgb();
        }
    }
    // The axes: a frame around the points, X's and Y's least and greatest at its corners.
    QPainter painter(&Picture_);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area(Left_Margin, Edge_Margin, grid.Width, grid.Height);
    // drawRect puts its right and bottom lines one pixel past the rectangle's edge. Moving only
    // the left and top out by one therefore leaves all four lines just outside the points: for a
    // width of 256, at x 55 and 312 around 56 to 311.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    // View_ still belongs to this grid: Choices_Changed follows a change of it with a new job, and
    // the earlier job's end is no longer heard.
    const auto text = [this](double value, std::size_t channel) {
        return QString::fromStdString(
            Edge_Text(value, Decimals_Of(State_.Config_Records, channel), '.'));
    };
    const int line_height = painter.fontMetrics().height();
    painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), line_height),
                     Qt::AlignLeft, text(View_.X_Least, View_.X));
    painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), line_height),
                     Qt::AlignRight, text(View_.X_Greatest, View_.X));
    // Y's greatest stands at the top and its least at the bottom. The text ends four pixels short
    // of the points.
    painter.drawText(QRect(0, area.top(), Left_Margin - 4, line_height), Qt::AlignRight,
                     text(View_.Y_Greatest, View_.Y));
    painter.drawText(QRect(0, area.bottom() - line_height, Left_Margin - 4, line_height),
                     Qt::AlignRight, text(View_.Y_Least, View_.Y));
    // The painter has to let go of the image before it is read for the pixmap.
    painter.end();
    Picture_XY_->setPixmap(QPixmap::fromImage(Picture_));
}

// Lines_ is kept because Save_Map writes the very lines on view, not the map itself.
void TForm_XY::Show_Map() {
    Lines_ =
        converter::Map_Lines(*Map_, Lane_Captions(Texts_), State_.Config_Records,
                             {Texts_.Map_Frames, Texts_.Map_Too_Large}, State_.Decimal_Separator);
    Show_Table_Lines(*Table_XY_Map_, Lines_, Texts_.Language_Charset);
}

bool TForm_XY::Save_Map(const QString& path) {
    // UTF-8: the recording's name may be in any script.
    QString heading = QFileInfo(Shown_Path(Recording_.Path)).fileName() + QStringLiteral(": ") +
                      Shown_Text(Range_Text_, Texts_.Language_Charset);
    // Only a map of a channel names its quantity: the heading then goes on with "; ", the word for
    // mean and Z's caption. A count of frames leaves it at the name and the range.
    if (View_.Z.Channel) {
        heading += QStringLiteral("; ") +
                   Shown_Text(Texts_.Mean + ": " + Z_Caption(View_.Z, Lane_Captions(Texts_)),
                              Texts_.Language_Charset);
    }
    return Save_Table_Lines(this, path, {To_UTF8(heading)}, Lines_, State_.Field_Separator,
                            Texts_.Language_Charset, "MSG_XY_Cannot_Save", Request_Of(State_));
}

bool TForm_XY::Save_Picture(const QString& path) {
    // QSaveFile writes beside the target and puts the result in place only at commit(), so a
    // failure on the way leaves an existing file as it was.
    QSaveFile file(path);
    // The order counts: each step runs only if the one before succeeded, and errorString() then
    // tells of the step that failed.
    if (!file.open(QIODevice::WriteOnly) || !Picture_.save(&file, "PNG") || !file.commit()) {
        Show_Message(this, windowTitle(),
                     Shown_Text(Texts_.Cannot_Save, Texts_.Language_Charset)
                         .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void TForm_XY::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The points are made for the picture's size; a job under way checks it when it ends.
    if (Ready_ && QSize(View_.Width, View_.Height) != Points_Size()) {
        Choices_Changed();
    }
}

}  // namespace converter::ui
