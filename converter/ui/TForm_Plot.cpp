/*
 * Runs a window that plots one recording: a channel list and a readout table stand beside
 * scrolling lanes, and buttons lead to marks, range conversion, pictures, statistics, an XY map
 * and a second recording to compare. The constructor builds the controls, puts words on them and
 * starts a worker that summarizes the recording; the tools that need the summary stay disabled
 * until Summary_Ended has it. Shown_ holds the chosen channels as indices into Texts_.Lanes and
 * feeds the lanes, the readout, the statistics and the XY map alike. The cursor, marks, view range
 * and shift belong to the lanes widget, and the methods here ask it for them when needed. Each
 * worker leaves its result in a shared job object, which is read in the handler of its Finished
 * signal.
 */
#include "converter/ui/TForm_Plot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSignalBlocker>
#ifdef TOOLS_PLOT_SVG
#include <QSvgGenerator>
#endif
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/plot/Summarize.h"
#include "converter/ui/Plot_Job.h"
#include "converter/ui/Plot_Lanes.h"
#include "platform/Files.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Job_Thread.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Mnemonics.h"
#include "ui_common/Named_Widget.h"
#include "ui_common/Post_To_Window.h"
#include "ui_common/Shown_Text.h"
#include "ui_common/Window_Place.h"

namespace converter::ui {

using namespace ui_common;

namespace {

// Opening_Size adds height to this where the lanes need it, and resizeEvent compares against it to
// tell whether the window still has the size it started with.
const QSize Start_Size(900, 600);
// Below this many frames the summary is there before a part of it would show.
constexpr std::int64_t Partial_Least_Frames = 1 << 20;
// The gauge counts to this rather than to the number of frames, because QProgressBar takes an int
// and positions are 64-bit.
constexpr int Gauge_Steps = 1000;

}  // namespace

// Builds the recording's summary on a worker, reporting to the window. The window reads Summary
// only after the worker has ended.
struct Summary_Job final : Plot_Job {
    Summary_Job(const Plot_Recording& recording, TForm_Plot* window)
        : Recording(recording.Place()), Window(window) {}

    // Both numbers are copied into the posted call, so it needs nothing from the job when the
    // window gets to it.
    void Set_Position(std::int64_t position) override {
        Post([position, maximum = Recording.Frames](TForm_Plot* window) {
            window->Show_Progress(position, maximum);
        });
    }

    // Runs on the worker. Summary is assigned only when Summarize_Recording returns, so a null
    // Summary after the run tells Summary_Ended that there is no result.
    void Run() {
        // A long recording shows in eighths while it is read.
        Partial_Summaries partial;
        if (Recording.Frames >= Partial_Least_Frames) {
            // At the least length, 1048576 frames, a step is 131072 frames. Shorter recordings
            // leave Step and Take as they were made, so no part is posted for them.
            partial.Step = Recording.Frames / 8;
            partial.Take = [this](Recording_Summary part) {
                // The shared pointer makes the posted call cheap to copy and keeps the part alive
                // until the window has taken it.
                Post([shared = std::make_shared<const Recording_Summary>(std::move(part))](
                         TForm_Plot* window) { window->Show_Partial(shared); });
            };
        }
        Attempt([&] {
            Summary =
                std::make_shared<Recording_Summary>(Summarize_Recording(Recording, *this, partial));
        });
    }

    template <typename Call>
    void Post(Call call) {
        Post_To_Window(Window, call);
    }

    Plot_Recording Recording;  // where and how to read; the summary opens a file of its own
    // Not owned. It outlives the run, because the window's destructor deletes the worker, and so
    // waits for the job, before the window is gone.
    TForm_Plot* Window;
    std::shared_ptr<Recording_Summary> Summary;
};

// The order of steps matters. Reader_ is made from Recording_, so Recording_ has to be declared
// first in the class. Shown_ must be set before Apply_Texts ticks the channel list from it, and
// the controls must exist before they get words.
TForm_Plot::TForm_Plot(Converter_State& state, Plot_Recording recording, QWidget* parent)
    : QWidget(parent, Qt::Window),
      State_(state),
      Recording_(std::move(recording)),
      Reader_(Recording_.Reader()) {
    setObjectName(QStringLiteral("Form_Plot"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Window_Font());
    new Centre_At_First_Showing(*this);
    Texts_ = Plot_Texts(State_);
    Shown_ = Shown_Lanes(State_.Settings, Texts_.Lanes);
    Build_Controls();
    Apply_Texts();
    const QSize remembered(State_.Settings.Plot_Width, State_.Settings.Plot_Height);
    // A remembered size counts only when both sides are above zero; 0 by 0, or 900 by 0, leads to
    // Opening_Size instead.
    resize(remembered.isValid() && !remembered.isEmpty() ? remembered : Opening_Size());
    // While this is false, resizeEvent records nothing in the settings.
    Sized_ = true;
    Let_Enter_Press_Buttons(*this);
    Start_Summary();
}

// The jobs are ended here, while the members still exist, because a running Summary_Job goes on
// posting to this window.
TForm_Plot::~TForm_Plot() {
    if (Worker_ != nullptr) {
        delete Worker_;  // stops the job and waits for it
    }
    // Null when no comparison is being read, and deleting null does nothing.
    delete Second_Worker_;
}

// Makes, lays out and connects the controls without any words, which Apply_Texts adds. Qt's
// default Tab order follows the order of creation, so moving a line that makes a widget changes
// how the keyboard walks the window.
void TForm_Plot::Build_Controls() {
    Button_Plot_Home_ = Make_Button("Button_Plot_Home", this);
    Button_Plot_Mark_A_ = Make_Button("Button_Plot_Mark_A", this);
    Button_Plot_Mark_B_ = Make_Button("Button_Plot_Mark_B", this);
    Button_Plot_Convert_Range_ = Make_Button("Button_Plot_Convert_Range", this);
    Button_Plot_Save_Picture_ = Make_Button("Button_Plot_Save_Picture", this);
    Button_Plot_Statistics_ = Make_Button("Button_Plot_Statistics", this);
    Button_Plot_XY_ = Make_Button("Button_Plot_XY", this);
    Button_Plot_Compare_ = Make_Button("Button_Plot_Compare", this);
    Button_Plot_Align_ = Make_Button("Button_Plot_Align", this);
    Label_Plot_Compared_ = Make<QLabel>("Label_Plot_Compared", this);
    Label_Plot_Compared_->setWordWrap(true);
    Label_Plot_Compared_->hide();
    Gauge_Plot_ = Make<QProgressBar>("Gauge_Plot", this);
    Gauge_Plot_->setRange(0, Gauge_Steps);
    Gauge_Plot_->setFormat(QStringLiteral("%p%"));
    Button_Plot_Cancel_ = Make_Button("Button_Plot_Cancel", this);
    Label_Plot_Channels_ = Make<QLabel>("Label_Plot_Channels", this);
    CheckListBox_Plot_ = Make<QListWidget>("CheckListBox_Plot", this);
    // With a buddy set, the mnemonic in the label's text moves the focus to the list.
    Label_Plot_Channels_->setBuddy(CheckListBox_Plot_);
    // Before the lanes: Tab reads the left column first.
    Table_Plot_Readout_ = Make<QTableWidget>("Table_Plot_Readout", this);
    // The columns are title, value, difference between the marks, the second recording's value and
    // its difference. Apply_Texts writes the headers and Show_Readout the cells in this same
    // order, so a new column has to be added in all three places.
    Table_Plot_Readout_->setColumnCount(5);
    Table_Plot_Readout_->verticalHeader()->hide();
    // Rows as close as a list's: the table sits under the channel list.
    Table_Plot_Readout_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table_Plot_Readout_->verticalHeader()->setDefaultSectionSize(
        Table_Plot_Readout_->fontMetrics().height() + 4);
    Table_Plot_Readout_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table_Plot_Readout_->horizontalHeader()->setStretchLastSection(false);
    Table_Plot_Readout_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Plot_Readout_->setWordWrap(false);
    Table_Plot_Readout_->setTextElideMode(Qt::ElideNone);
    // No horizontal scroll bar is needed, since Fit_Readout makes the table wide enough for its
    // columns.
    Table_Plot_Readout_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lanes_ = new Plot_Lanes(Reader_, Recording_.Frequency, State_.Decimal_Separator, this);
    Label_Plot_Status_ = Make<QLabel>("Label_Plot_Status", this);
    Label_Plot_Status_->setWordWrap(true);
    Label_Plot_Status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_Plot_Status_->hide();
    Label_Plot_Cut_Frame_ = Make<QLabel>("Label_Plot_Cut_Frame", this);
    Label_Plot_Cut_Frame_->setWordWrap(true);
    Label_Plot_Cut_Frame_->setVisible(Recording_.Cut_Frame_Samples != 0);
    for (QPushButton* button : {Button_Plot_Home_, Button_Plot_Mark_A_, Button_Plot_Mark_B_,
                                Button_Plot_Convert_Range_, Button_Plot_Save_Picture_,
                                Button_Plot_Statistics_, Button_Plot_XY_, Button_Plot_Cancel_}) {
        button->setCursor(Qt::PointingHandCursor);
    }
    // These five wait for the finished summary and are enabled in Summary_Ended. Home and the two
    // mark buttons ask only the lanes, so they stay enabled while the recording is read.
    Button_Plot_Convert_Range_->setEnabled(false);
    Button_Plot_Save_Picture_->setEnabled(false);
    Button_Plot_Statistics_->setEnabled(false);
    Button_Plot_XY_->setEnabled(false);
    Button_Plot_Compare_->setEnabled(false);
    Button_Plot_Align_->hide();  // with a second recording

    // Two rows, so that a small screen holds the window: what the view is, then what is made of
    // it.
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {Button_Plot_Home_, Button_Plot_Mark_A_, Button_Plot_Mark_B_,
                                Button_Plot_Convert_Range_, Button_Plot_Save_Picture_}) {
        commands->addWidget(button);
    }
    auto* tools = new QHBoxLayout;
    for (QPushButton* button :
         {Button_Plot_Statistics_, Button_Plot_XY_, Button_Plot_Compare_, Button_Plot_Align_}) {
        tools->addWidget(button);
    }
    tools->addStretch(1);
    commands->addStretch(1);
    // While the summary is read: below the lanes, where the readout comes after it.
    auto* reading = new QHBoxLayout;
    reading->addWidget(Gauge_Plot_, 1);
    reading->addWidget(Button_Plot_Cancel_);
    auto* channels = new QVBoxLayout;
    channels->addWidget(Label_Plot_Channels_);
    channels->addWidget(CheckListBox_Plot_, 1);
    channels->addWidget(Table_Plot_Readout_, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(channels);
    // Lanes keep their least height: when they do not all fit, their area scrolls.
    Scroll_Plot_Lanes_ = Make<QScrollArea>("Scroll_Plot_Lanes", this);
    Scroll_Plot_Lanes_->setFrameShape(QFrame::NoFrame);
    Scroll_Plot_Lanes_->setWidgetResizable(true);
    Scroll_Plot_Lanes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll_Plot_Lanes_->setWidget(Lanes_);
    Scroll_Plot_Lanes_->setFocusPolicy(Qt::NoFocus);  // the lanes take the keys themselves
    middle->addWidget(Scroll_Plot_Lanes_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addLayout(tools);
    layout->addWidget(Label_Plot_Cut_Frame_);
    layout->addWidget(Label_Plot_Compared_);
    layout->addLayout(middle, 1);
    layout->addLayout(reading);
    layout->addWidget(Label_Plot_Status_);

    connect(Button_Plot_Home_, &QPushButton::clicked, Lanes_, &Plot_Lanes::Fit);
    for (int which = 0; which < 2; ++which) {
        // Mark 0 is A and mark 1 is B, as in the calls of Lanes_->Mark elsewhere. The number is
        // captured by value, since the loop variable is gone by the time of a click.
        connect(which == 0 ? Button_Plot_Mark_A_ : Button_Plot_Mark_B_, &QPushButton::clicked, this,
                [this, which] { Lanes_->Fix_Mark(which); });
    }
    connect(Button_Plot_Convert_Range_, &QPushButton::clicked, this, [this] {
        // The whole recording on view is the whole table, under its own name.
        const bool whole = First_Row() == 1 && Last_Row() >= Recording_.Frames;
        // Rows count from 1, and a last row of 0 stands for the whole recording. With 500 frames,
        // a view of rows 1 to 500 emits 1 and 0, while a view of rows 101 to 200 emits 101 and
        // 200.
        emit Convert_Range(First_Row(), whole ? 0 : Last_Row());
    });
    connect(Button_Plot_Save_Picture_, &QPushButton::clicked, this, &TForm_Plot::Choose_Picture);
    connect(Button_Plot_Statistics_, &QPushButton::clicked, this, &TForm_Plot::Show_Statistics);
    connect(Button_Plot_XY_, &QPushButton::clicked, this, &TForm_Plot::Show_XY);
    connect(Button_Plot_Compare_, &QPushButton::clicked, this, &TForm_Plot::Choose_Second);
    connect(Button_Plot_Align_, &QPushButton::clicked, this, &TForm_Plot::Align_At_A);
    connect(Lanes_, &Plot_Lanes::Shift_Changed, this, &TForm_Plot::Show_Compared);
    // Cancelling closes the window; being set to delete on close, it is then destroyed, and the
    // destructor stops the worker.
    connect(Button_Plot_Cancel_, &QPushButton::clicked, this, &QWidget::close);
    connect(CheckListBox_Plot_, &QListWidget::itemChanged, this, &TForm_Plot::Channel_Toggled);
    connect(Lanes_, &Plot_Lanes::Cursor_Moved, this, &TForm_Plot::Show_Readout);
}

// Shown_ is kept, so the new Texts_.Lanes must list the same channels in the same order:
// Show_Lanes indexes it without a check.
void TForm_Plot::Show_Texts() {
    Texts_ = Plot_Texts(State_);
    Apply_Texts();
    // The statistics and the XY map keep their range, edges and words until shown again.
}

// The dialog opens in the folder of the first recording. An empty path means that it was
// dismissed, and the present comparison then stays.
void TForm_Plot::Choose_Second() {
    const QString path = QFileDialog::getOpenFileName(
        this, Button_Plot_Compare_->accessibleName(),
        QFileInfo(Shown_Path(Recording_.Path)).absolutePath(), QStringLiteral("OSC (*.osc)"));
    if (!path.isEmpty()) {
        Compare_With(path);
    }
}

// Builds the second recording's summary on a worker.
namespace {
// Has no pointer to the window, unlike Summary_Job: it reports neither progress nor parts, and
// only its end is noticed.
struct Second_Summary_Job final : Plot_Job {
    Plot_Recording Recording;
    std::shared_ptr<Recording_Summary> Summary;
};
}  // namespace

// Opens the second recording with the current settings, only the path being replaced. A refusal is
// reported and returns false before anything is changed, so an earlier comparison stays. True
// means only that the job has started: success comes later as Second_Finished, failure as a
// message.
bool TForm_Plot::Compare_With(const QString& path) {
    Conversion_Request request = Request_Of(State_);
    request.Recording = Path_Text(path);
    std::unique_ptr<Plot_Recording> second;
    try {
        second = std::make_unique<Plot_Recording>(Open_Plot_Recording(request));
    } catch (const Conversion_Refused& refusal) {
        Report(Shown_UTF8(Worded(request, refusal.Problem)));
        return false;
    }
    delete Second_Worker_;  // an earlier second's job
    Second_Worker_ = nullptr;
    // The lanes were given the old reader as a plain pointer, so they must let go of it before
    // Second_Reader_ is replaced below.
    Lanes_->Set_Second(nullptr, nullptr);
    Second_Summary_.reset();
    Second_ = std::move(second);
    Second_Reader_ = std::make_unique<Frame_Reader>(Second_->Reader());
    auto job = std::make_shared<Second_Summary_Job>();
    // The job works from a Place() of its own, so it does not share Second_Reader_ with the
    // window, which reads on another thread.
    job->Recording = Second_->Place();
    // The job is held by shared pointer in the run, the cancel and the Finished calls, so it lives
    // until the last of them is gone.
    Second_Worker_ = new Job_Thread(
        [job] {
            job->Attempt([&] {
                job->Summary =
                    std::make_shared<Recording_Summary>(Summarize_Recording(job->Recording, *job));
            });
        },
        [job] { job->Cancel = true; }, this);
    connect(Second_Worker_, &Job_Thread::Finished, this, [this, job, request] {
        // The worker is the sender of the signal being handled, so it is deleted later rather than
        // at once. The null keeps the destructor and Compare_With from deleting it a second time.
        Second_Worker_->deleteLater();
        Second_Worker_ = nullptr;
        if (!job->Summary) {
            // A cancelled job ends without a message.
            if (!job->Cancelled()) {
                Report(job->Problem_Text(request));
            }
            Second_.reset();
            Second_Reader_.reset();
            Show_Compared();
            return;
        }
        // A non-null Second_Summary_ is what Show_Readout, Show_Compared and Align_At_A take as
        // the sign of a usable second recording, so it is set before the lanes and the table are
        // told.
        Second_Summary_ = job->Summary;
        Lanes_->Set_Second(Second_Reader_.get(), Second_Summary_);
        Show_Readout();
        emit Second_Finished();
    });
    Second_Worker_->Start();
    return true;
}

// Does nothing without a finished second recording, mark A and a cursor. Frame n of the second
// stands at n plus the shift. With a shift of 10, A at 100 and the cursor at 130, the second's
// frame 120 is under the cursor; the new shift is 10 + 100 - 130 = -20, which puts frame 120 at
// 100.
void TForm_Plot::Align_At_A() {
    const auto a = Lanes_->Mark(0);
    const auto cursor = Lanes_->Cursor();
    if (!Second_Summary_ || !a || !cursor) {
        return;
    }
    // The second's frame under the cursor now goes to A.
    Lanes_->Set_Shift(Lanes_->Shift() + *a - *cursor);
}

// Follows Second_Summary_ and not Second_, because Second_ is already set while its summary is
// still being read. It runs again when the shift or the texts change, as the line names the file
// and the shift.
void TForm_Plot::Show_Compared() {
    const bool compared = Second_Summary_ != nullptr;
    Button_Plot_Align_->setVisible(compared);
    Label_Plot_Compared_->setVisible(compared);
    if (compared) {
        const QString text = Shown_Text(Texts_.Compared, Texts_.Language_Charset)
                                 .arg(QFileInfo(Shown_Path(Second_->Path)).fileName())
                                 .arg(Lanes_->Shift());
        Label_Plot_Compared_->setText(text);
        Label_Plot_Compared_->setAccessibleName(text);
    }
}

// The XY window is made at the first use and given the present range on later calls too. The 1000
// by 600 is only its first size, cut to the room on the screen.
void TForm_Plot::Show_XY() {
    if (!Summary_) {
        return;
    }
    const Tool_Range range = Range_For_Tools();
    if (XY_ == nullptr) {
        XY_ = new TForm_XY(State_, Recording_, this);
        XY_->resize(QSize(1000, 600).boundedTo(Screen_Room(*this)));
    }
    XY_->Show_Range(*Summary_, Reader_, Shown_, range.First, range.Count, range.Between_Marks,
                    Texts_);
    XY_->show();
    XY_->raise();
    XY_->activateWindow();
}

// Gives frames counted from 0, as a first frame and a count. Two marks bound the range in either
// order, both included: A at 50 and B at 20 give first 20 and count 20 to 50, which is 31. With a
// mark missing, the view is used: rows 101 to 200 give first 100 and count 100. A view reaching
// past the end is cut to the recording's frames.
TForm_Plot::Tool_Range TForm_Plot::Range_For_Tools() const {
    const auto a = Lanes_->Mark(0);
    const auto b = Lanes_->Mark(1);
    if (a && b) {
        return {std::min(*a, *b), std::max(*a, *b) - std::min(*a, *b) + 1, true};
    }
    const std::int64_t first = First_Row() - 1;
    return {first, std::min(Last_Row(), Recording_.Frames) - first, false};
}

void TForm_Plot::Show_Statistics() {
    if (!Summary_) {
        return;
    }
    const Tool_Range range = Range_For_Tools();
    if (Statistics_ == nullptr) {
        Statistics_ = new TForm_Statistics(State_, Recording_, this);
    }
    // The second recording is passed only once its summary is finished; until then the statistics
    // get null and show the first alone.
    Statistics_->Show_Range(*Summary_, Reader_, Shown_, range.First, range.Count,
                            range.Between_Marks, Texts_, Second_Summary_ ? Second_.get() : nullptr,
                            Lanes_->Shift());
    Statistics_->show();
    Statistics_->raise();
    Statistics_->activateWindow();
}

// Runs at construction and again from Show_Texts, so it has to work both before and after the
// summary is there. It fills the channel list anew and ends by setting the lanes, whose captions
// come from the same texts.
void TForm_Plot::Apply_Texts() {
    const int charset = Texts_.Language_Charset;
    const auto shown = [charset](const std::string& text) { return Shown_Text(text, charset); };
    setWindowTitle(shown(Texts_.Caption).arg(QFileInfo(Shown_Path(Recording_.Path)).fileName()));
    const std::pair<QPushButton*, const std::string*> buttons[] = {
        {Button_Plot_Home_, &Texts_.Button_Home},
        {Button_Plot_Mark_A_, &Texts_.Button_Mark_A},
        {Button_Plot_Mark_B_, &Texts_.Button_Mark_B},
        {Button_Plot_Convert_Range_, &Texts_.Button_Convert_Range},
        {Button_Plot_Save_Picture_, &Texts_.Button_Save_Picture},
        {Button_Plot_Statistics_, &Texts_.Button_Statistics},
        {Button_Plot_XY_, &Texts_.Button_XY},
        {Button_Plot_Compare_, &Texts_.Button_Compare},
        {Button_Plot_Align_, &Texts_.Button_Align},
        {Button_Plot_Cancel_, &Texts_.Button_Cancel},
    };
    for (const auto& [button, text] : buttons) {
        button->setText(shown(*text));
        // Assistive tools read this name, which leaves out the mnemonic mark. Choose_Second also
        // takes it as the title of its dialog.
        button->setAccessibleName(Without_Mnemonic(button->text()));
    }
    Label_Plot_Channels_->setText(shown(Texts_.Label_Channels));
    Label_Plot_Cut_Frame_->setText(shown(Texts_.Cut_Frame)
                                       .arg(QString::number(Recording_.Cut_Frame_Samples),
                                            QString::number(Recording_.Entries)));
    Label_Plot_Cut_Frame_->setAccessibleName(Label_Plot_Cut_Frame_->text());
    CheckListBox_Plot_->setAccessibleName(Without_Mnemonic(Label_Plot_Channels_->text()));
    Gauge_Plot_->setAccessibleName(shown(Texts_.Reading));
    Table_Plot_Readout_->setHorizontalHeaderLabels(
        {shown(Texts_.Channel_Column), shown(Texts_.Value_Column), shown(Texts_.Difference_Column),
         shown(Texts_.Second_Column), shown(Texts_.Second_Difference_Column)});
    Show_Compared();
    Table_Plot_Readout_->setAccessibleName(shown(Texts_.Readout));
    Lanes_->setAccessibleName(windowTitle());
    Lanes_->Set_Texts({shown(Texts_.Time_Title), shown(Texts_.Row_Title), shown(Texts_.Reading),
                       shown(Texts_.No_Channels)});
    {
        // Setting a check state emits itemChanged. Without the blocker, Channel_Toggled would
        // change Shown_ and write the settings while the list is only partly filled.
        const QSignalBlocker blocker(CheckListBox_Plot_);
        CheckListBox_Plot_->clear();
        // Row i of the list is lane i of Texts_.Lanes; Channel_Toggled relies on this to turn a
        // row into a channel.
        for (std::size_t i = 0; i < Texts_.Lanes.size(); ++i) {
            auto* item = new QListWidgetItem(shown(Texts_.Lanes[i].Caption), CheckListBox_Plot_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool on = std::find(Shown_.begin(), Shown_.end(), i) != Shown_.end();
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    Show_Lanes();
}

// Each lane carries its channel number, since its place among the shown lanes is not the same
// thing: a Shown_ of 0 and 3 gives two lanes, for channels 0 and 3. The readout is filled
// afterwards because its rows depend on Shown_ too.
void TForm_Plot::Show_Lanes() {
    std::vector<Plot_Lanes::Lane> lanes;
    for (const std::size_t channel : Shown_) {
        const Plot_Lane& lane = Texts_.Lanes[channel];
        lanes.push_back(
            {channel, Shown_Text(lane.Caption, Texts_.Language_Charset), lane.Decimals});
    }
    Lanes_->Set_Lanes(std::move(lanes));
    Show_Readout();
}

void TForm_Plot::Channel_Toggled(QListWidgetItem* item) {
    const int row = CheckListBox_Plot_->row(item);
    if (row < 0) {
        return;
    }
    const auto channel = static_cast<std::size_t>(row);
    // Removing first means a channel cannot be listed twice when itemChanged comes for an item
    // already ticked. Shown_ must be ascending for upper_bound: ticking row 3 with 0, 2, 5 shown
    // finds the place before 5 and gives 0, 2, 3, 5.
    std::erase(Shown_, channel);
    if (item->checkState() == Qt::Checked) {
        Shown_.insert(std::upper_bound(Shown_.begin(), Shown_.end(), channel), channel);
    }
    std::vector<std::size_t> positions;
    for (const std::size_t shown : Shown_) {
        // The settings count channels from 1, so a Shown_ of 0 and 2 is kept as 1 and 3, together
        // with the CFG name they belong to.
        positions.push_back(shown + 1);
    }
    State_.Settings.Plot_Channels =
        Settings_Class::Plot_Channel_Choice{State_.Settings.File_CFG_Name, std::move(positions)};
    Show_Lanes();
}

// Job_ keeps the job for Summary_Ended to read, while the worker's two calls hold it for
// themselves.
void TForm_Plot::Start_Summary() {
    Job_ = std::make_shared<Summary_Job>(Recording_, this);
    Worker_ =
        new Job_Thread([job = Job_] { job->Run(); }, [job = Job_] { job->Cancel = true; }, this);
    // Connected before Start, so that even a very short job cannot end unnoticed.
    connect(Worker_, &Job_Thread::Finished, this, &TForm_Plot::Summary_Ended);
    Gauge_Plot_->setValue(0);
    Worker_->Start();
}

void TForm_Plot::Show_Progress(std::int64_t position, std::int64_t maximum) {
    if (maximum > 0) {
        // Multiplying first keeps the fraction: 250000 of 1000000 frames gives step 250, where
        // dividing first would give 0 until the end. The test above avoids dividing by zero.
        Gauge_Plot_->setValue(static_cast<int>(position * Gauge_Steps / maximum));
    }
}

// The summary's job ends in one of three ways: cancelled closes the window without a word, no
// summary reports the problem and closes it, and a summary goes to the lanes and opens the tools.
void TForm_Plot::Summary_Ended() {
    if (Worker_ == nullptr) {
        return;
    }
    Worker_->deleteLater();
    Worker_ = nullptr;
    // The local keeps the job alive to the end of this method, while Job_ is emptied.
    const std::shared_ptr<Summary_Job> job = std::move(Job_);
    Gauge_Plot_->hide();
    Button_Plot_Cancel_->hide();
    // Tested before the missing summary, since a cancelled job may have none either and should not
    // be reported as a problem.
    if (job->Cancelled()) {
        close();
        return;
    }
    if (!job->Summary) {
        Report(job->Problem_Text(Request_Of(State_)));
        close();
        return;
    }
    Lanes_->Set_Summary(job->Summary);
    Summary_ = job->Summary;
    Ready_ = true;
    Button_Plot_Convert_Range_->setEnabled(!Converting_);
    Button_Plot_Save_Picture_->setEnabled(true);
    Button_Plot_Statistics_->setEnabled(true);
    Button_Plot_XY_->setEnabled(true);
    Button_Plot_Compare_->setEnabled(true);
    emit Summary_Finished();
}

// The lanes count frames from 0 and rows count from 1. A view starting at 99.4 gives floor 99 plus
// 1, row 100, which is the row partly on view.
std::int64_t TForm_Plot::First_Row() const {
    return static_cast<std::int64_t>(std::floor(Lanes_->Range().First())) + 1;
}

// The end of the view is exclusive: 0 to 500 gives rows 1 to 500, and an end at 200.3 gives row
// 201. An empty view at 100 would give first row 101 and last row 100, so the larger is taken. The
// result is not cut to the recording's length; Range_For_Tools does that itself.
std::int64_t TForm_Plot::Last_Row() const {
    return std::max(First_Row(), static_cast<std::int64_t>(std::ceil(Lanes_->Range().End())));
}

void TForm_Plot::Set_Converting(bool converting) {
    // Remembered as well as applied, because a conversion may start before the summary is ready,
    // and Summary_Ended then has to leave the button disabled.
    Converting_ = converting;
    Button_Plot_Convert_Range_->setEnabled(!converting && Summary_Ready());
}

// Reads the frames at the cursor and the marks anew each time, so any call can meet a failing
// read. In that case the rows are built without frames and the error goes to the status line. The
// marks count only as a pair, since one alone has no difference to show.
void TForm_Plot::Show_Readout() {
    const auto frame_at =
        [this](std::optional<std::int64_t> index) -> std::optional<Readout_Frame> {
        if (!index) {
            return std::nullopt;
        }
        return Readout_Frame{*index, Reader_.Read(*index, 1)};
    };
    const auto a = Lanes_->Mark(0);
    const auto b = Lanes_->Mark(1);
    const bool both = a && b;
    const std::int64_t frequency = Recording_.Frequency;
    const char separator = State_.Decimal_Separator;
    std::vector<Readout_Row> rows;
    try {
        // The second recording's frame under the cursor, where it has one.
        std::optional<Readout_Frame> second;
        const auto cursor = Lanes_->Cursor();
        if (Second_Summary_ && cursor) {
            // The reverse of the shift: with the cursor at 100 and a shift of -20, the second's
            // frame is 120. Where the shifted recordings do not overlap, the frame falls outside
            // the second and its cells get no frame.
            const std::int64_t frame = *cursor - Lanes_->Shift();
            if (frame >= 0 && frame < Second_Reader_->Frames()) {
                second = Readout_Frame{frame, Second_Reader_->Read(frame, 1)};
            }
        }
        rows = Readout_Rows(Texts_, Shown_, frame_at(cursor), both ? frame_at(a) : std::nullopt,
                            both ? frame_at(b) : std::nullopt, frequency, separator, second);
        // The status line is cleared only after a failed read, so that moving the cursor does not
        // wipe the message about a saved picture.
        if (Read_Failed_) {
            Read_Failed_ = false;
            Show_Status({});
        }
    } catch (const std::exception& error) {
        rows = Readout_Rows(Texts_, Shown_, {}, {}, {}, frequency, separator);
        Read_Failed_ = true;
        Show_Status(Shown_UTF8(error.what()));
    }
    const int charset = Texts_.Language_Charset;
    Table_Plot_Readout_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const Readout_Row& line = rows[static_cast<std::size_t>(row)];
        const std::string* cells[] = {&line.Title, &line.Value, &line.Difference, &line.Second,
                                      &line.Second_Difference};
        for (int column = 0; column < 5; ++column) {
            // Cells are made once and reused, because this runs at every move of the cursor.
            // setRowCount has already dropped the cells of rows that are gone.
            QTableWidgetItem* item = Table_Plot_Readout_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (column > 0) {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                Table_Plot_Readout_->setItem(row, column, item);
            }
            item->setText(Shown_Text(*cells[column], charset));
        }
    }
    Table_Plot_Readout_->setColumnHidden(2, !both);
    Table_Plot_Readout_->setColumnHidden(3, !Second_Summary_);
    Table_Plot_Readout_->setColumnHidden(4, !Second_Summary_);
    // Comes after the columns are hidden, because the header's length counts only the columns on
    // view.
    Fit_Readout();
    // The lanes are painted, so a screen reader gets the readout's rows as a text instead.
    Lanes_->setAccessibleDescription(Shown_Text(Readout_Text(Texts_, rows), charset));
}

void TForm_Plot::Fit_Readout() {
    // As wide as its cells have been (values never wrap nor change the width back and forth),
    // and no taller than its rows.
    QTableWidget& table = *Table_Plot_Readout_;
    const int frame = 2 * table.frameWidth();
    // Room for a vertical scroll bar is always included, so that its appearing does not cover the
    // last column.
    const int width = frame + table.horizontalHeader()->length() +
                      table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
    // The width only grows: after 300, a need of 260 leaves it at 300.
    table.setMinimumWidth(std::max(table.minimumWidth(), width));
    int height = frame + table.horizontalHeader()->sizeHint().height();
    for (int row = 0; row < table.rowCount(); ++row) {
        height += table.rowHeight(row);
    }
    // A limit and not a fixed height: the layout may give less, and the table then scrolls.
    table.setMaximumHeight(height);
}

// An empty text hides the line, which then takes no room in the layout.
void TForm_Plot::Show_Status(const QString& text) {
    Label_Plot_Status_->setText(text);
    Label_Plot_Status_->setAccessibleName(text);
    Label_Plot_Status_->setVisible(!text.isEmpty());
}

void TForm_Plot::Choose_Picture() {
    const QFileInfo recording(Shown_Path(Recording_.Path));
    // For run.osc with rows 101 to 200 on view, this suggests "run (rows 101-200).png" in the
    // recording's own folder.
    const QString suggested = recording.dir().filePath(QStringLiteral("%1 (rows %2-%3).png")
                                                           .arg(recording.completeBaseName())
                                                           .arg(First_Row())
                                                           .arg(Last_Row()));
    QString filters = QStringLiteral("PNG (*.png)");
    // Asking with a bare ending offers the SVG type only in a build that can write it.
    if (Svg_Picture(QStringLiteral(".svg"))) {
        filters += QStringLiteral(";;SVG (*.svg)");
    }
    QString chosen_filter;
    QString path = QFileDialog::getSaveFileName(this, Button_Plot_Save_Picture_->text(), suggested,
                                                filters, &chosen_filter);
    // A name without its type's ending gets the one of the type chosen.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += chosen_filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg")
                                                                : QStringLiteral(".png");
    }
    if (!path.isEmpty()) {
        Save_Picture(path);
    }
}

// Parts are posted from the worker and can arrive after its end. Once Ready_ is set, a late part
// must not replace the full summary.
void TForm_Plot::Show_Partial(std::shared_ptr<const Recording_Summary> part) {
    if (!Ready_) {
        Lanes_->Set_Summary(std::move(part));
    }
}

QString TForm_Plot::Picture_Title() const {
    return QStringLiteral("%1, %2 %3-%4")
        .arg(QFileInfo(Shown_Path(Recording_.Path)).fileName(),
             Shown_Text(Texts_.Row_Title, Texts_.Language_Charset))
        .arg(First_Row())
        .arg(Last_Row());
}

// The name's ending alone picks the format, in upper or lower case; Save_Picture writes PNG for
// any other ending.
bool TForm_Plot::Svg_Picture(const QString& path) {
#ifdef TOOLS_PLOT_SVG
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
#else
    (void)path;
    return false;  // a build without Qt's SVG module writes PNG whatever the name
#endif
}

// Uses the font the painter already has, so the caller sets it first: scaled to the image's pixels
// for PNG, as it is for SVG. The text colour comes from the lanes' palette, to match the
// background the callers fill with.
void TForm_Plot::Paint_Title(QPainter& painter, int width, int height) const {
    painter.setPen(Lanes_->palette().text().color());
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, Picture_Title());
}

bool TForm_Plot::Write_Png(QIODevice& file) const {
    // Grabs the whole lanes widget, including lanes scrolled out of view, in the screen's device
    // pixels.
    const QImage lanes = Lanes_->grab().toImage();
    const qreal ratio = lanes.devicePixelRatio();
    const int title_height = static_cast<int>(std::ceil(2 * fontMetrics().lineSpacing() * ratio));
    QImage picture(lanes.width(), lanes.height() + title_height, QImage::Format_RGB32);
    picture.fill(Lanes_->palette().base().color());
    {
        // The painter lives in a block of its own, so that it has finished with the picture before
        // it is saved.
        QPainter painter(&picture);
        painter.drawImage(0, title_height, lanes);
        QFont title_font = font();
        // Relies on the window's font having its size in pixels; pixelSize() gives -1 for a font
        // sized in points.
        title_font.setPixelSize(static_cast<int>(std::lround(title_font.pixelSize() * ratio)));
        painter.setFont(title_font);
        Paint_Title(painter, picture.width(), title_height);
    }
    return picture.save(&file, "PNG");
}

bool TForm_Plot::Write_Svg(QIODevice& file) const {
#ifdef TOOLS_PLOT_SVG
    // Drawn again into the generator, so lines and texts stay lines and texts.
    const int title_height = 2 * fontMetrics().lineSpacing();
    const QSize size(Lanes_->width(), Lanes_->height() + title_height);
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(), size));
    generator.setTitle(Picture_Title());
    QPainter painter;
    if (!painter.begin(&generator)) {
        return false;
    }
    painter.fillRect(QRect(QPoint(), size), Lanes_->palette().base());
    painter.setFont(font());
    Paint_Title(painter, size.width(), title_height);
    // The title has the top strip, so the lanes are drawn from below it.
    painter.translate(0, title_height);
    Lanes_->render(&painter);
    // The generator completes its document when painting ends, so this must happen before
    // Save_Picture commits the file.
    return painter.end();
#else
    (void)file;
    return false;
#endif
}

// QSaveFile writes beside the target and replaces it only at commit(), so a failed save leaves an
// older picture of the same name as it was. Failure is told in a message box, success in the
// status line.
bool TForm_Plot::Save_Picture(const QString& path) {
    // The lanes under a title naming the recording and its rows, so a saved picture says what
    // it shows.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved && !(Svg_Picture(path) ? Write_Svg(file) : Write_Png(file))) {
        file.cancelWriting();
        saved = false;
    }
    saved = saved && file.commit();
    const QString shown = QDir::toNativeSeparators(path);
    if (!saved) {
        const QString reason =
            file.errorString().isEmpty() ? QStringLiteral("cannot be written") : file.errorString();
        Show_Message(this, windowTitle(),
                     Shown_Text(Texts_.Cannot_Save, Texts_.Language_Charset).arg(shown, reason));
        return false;
    }
    Show_Status(Shown_Text(Texts_.Saved, Texts_.Language_Charset).arg(shown));
    return true;
}

void TForm_Plot::Report(const QString& text) {
    // The window may close after it: the message stays with the main window.
    Show_Message(parentWidget() != nullptr ? parentWidget() : this, windowTitle(), text);
}

// Measures by laying the window out at Start_Size, so the lanes must be set before. If they need
// 700 and their area gets 450, 250 is missing and the height becomes 600 + 250 = 850, unless the
// screen has less room. The width stays at 900.
QSize TForm_Plot::Opening_Size() {
    // As tall as every shown lane at its least height needs, within the screen's work area
    // (less a title bar); the lanes scroll where even that is too little.
    resize(Start_Size);
    // Applies the layout at once; without it the viewport's height would not yet follow from the
    // new size.
    layout()->activate();
    const int missing =
        Lanes_->minimumSizeHint().height() - Scroll_Plot_Lanes_->viewport()->height();
    return QSize(Start_Size.width(), Start_Size.height() + std::max(0, missing))
        .boundedTo(Screen_Room(*this));
}

// A maximized or full-screen size is not recorded, so the remembered ordinary size survives it. A
// size equal to Start_Size is recorded only when a width is already remembered, as the window has
// then been brought back to it.
void TForm_Plot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Remembered once it is not the size the window starts with.
    if (Sized_ && !isMaximized() && !isFullScreen() &&
        (size() != Start_Size || State_.Settings.Plot_Width > 0)) {
        State_.Settings.Plot_Width = width();
        State_.Settings.Plot_Height = height();
    }
}

}  // namespace converter::ui
