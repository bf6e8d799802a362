/*
 * Shows a table of statistics for a range of frames, in two stages. Show_Range draws provisional
 * lines at once and starts a Statistics_Job on a worker; when the worker signals its end,
 * Job_Ended puts the finished lines in their place and enables copying and saving. Lines_ holds
 * the finished table alone, so clipboard and file never get provisional cells. Window and worker
 * share the job through a shared_ptr, and a new range first stops the job of the one before.
 */
#include "converter/ui/TForm_Statistics.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Refusal.h"
#include "converter/core/plot/Range_Statistics.h"
#include "converter/core/table/Fixed_Point.h"
#include "converter/ui/Plot_Job.h"
#include "converter/ui/Table_Lines_View.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Job_Thread.h"
#include "ui_common/Mnemonics.h"
#include "ui_common/Named_Widget.h"
#include "ui_common/Post_To_Window.h"
#include "ui_common/Shown_Text.h"
#include "ui_common/Window_Place.h"

namespace converter::ui {

using namespace ui_common;

// Sums up the range on a worker. The window reads the result only after the worker has ended.
struct Statistics_Job final : Plot_Job {
    // Runs on the worker's thread, so it works from the job's own members and touches no widget.
    void Run() {
        Attempt([this] {
            Statistics = Range_Statistics(Recording, Channels, First, Count, *this);
            if (Second) {
                // The same stretch of the second, as far as it has frames there.
                const std::int64_t from = std::max<std::int64_t>(First - Shift, 0);
                // With First 50, Count 200, Shift 100 and 120 frames in the second, from is 0 (not
                // -50) and to is 120 (not 150): 120 frames are read.
                const std::int64_t to =
                    std::min<std::int64_t>(First - Shift + Count, Second->Frames);
                // Where the recordings do not overlap, to lies before from; the count is then 0,
                // not negative. First 0, Count 50 and Shift 100 give from 0 and to -50.
                Second_Statistics = Range_Statistics(*Second, Channels, from,
                                                     std::max<std::int64_t>(to - from, 0), *this);
            }
        });
    }

    Plot_Recording Recording;  // where and how to read; the job opens a file of its own
    std::vector<std::size_t> Channels;
    // Counted from 0 in the first recording's frames; Run derives the second's range from it.
    std::int64_t First = 0;
    std::int64_t Count = 0;
    std::vector<Channel_Statistics> Statistics;
    std::optional<Plot_Recording> Second;  // where and how to read it
    // Frame f of the second stands at f + Shift of the first; read only when Second is set.
    std::int64_t Shift = 0;
    std::vector<Channel_Statistics> Second_Statistics;
};

// Recording_ and State_ are references, so both must outlive this window. Qt::Window gives it a
// frame of its own although it has a parent.
TForm_Statistics::TForm_Statistics(Converter_State& state, const Plot_Recording& recording,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), State_(state), Recording_(recording) {
    setObjectName(QStringLiteral("Form_Statistics"));
    // Closing destroys the window, so a pointer kept to it elsewhere must notice that, as a
    // QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Window_Font());
    Build_Controls();
    Let_Enter_Press_Buttons(*this);
}

TForm_Statistics::~TForm_Statistics() {
    // Done here, while the window's members still exist. Between jobs Worker_ is null and the
    // delete does nothing.
    delete Worker_;  // stops the job and waits for it
}

// Makes the widgets without texts; Show_Range sets those, since they depend on the language it is
// given.
void TForm_Statistics::Build_Controls() {
    Label_Stats_Range_ = Make<QLabel>("Label_Stats_Range", this);
    Label_Stats_Range_->setWordWrap(true);
    Label_Stats_Cut_Frame_ = Make<QLabel>("Label_Stats_Cut_Frame", this);
    Label_Stats_Cut_Frame_->setWordWrap(true);
    Label_Stats_Cut_Frame_->setVisible(Recording_.Cut_Frame_Samples != 0);
    Table_Stats_ = Make<QTableWidget>("Table_Stats", this);
    Table_Stats_->verticalHeader()->hide();
    // Rows as close as a list's, as the plot's readout.
    Table_Stats_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font 16 pixels high gives rows of 20. As the rows are fixed at this size, the header's
    // length in Fit_Table is the sum of such rows.
    Table_Stats_->verticalHeader()->setDefaultSectionSize(Table_Stats_->fontMetrics().height() + 4);
    Table_Stats_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table_Stats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_Stats_->setWordWrap(false);
    Button_Stats_Copy_ = Make_Button("Button_Stats_Copy", this);
    Button_Stats_Save_ = Make_Button("Button_Stats_Save", this);
    Button_Stats_Close_ = Make_Button("Button_Stats_Close", this);
    // Both stay off until Job_Ended has filled Lines_; before that there is nothing to copy or
    // save.
    Button_Stats_Copy_->setEnabled(false);
    Button_Stats_Save_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Stats_Copy_);
    buttons->addWidget(Button_Stats_Save_);
    buttons->addStretch(1);
    buttons->addWidget(Button_Stats_Close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Stats_Range_);
    layout->addWidget(Label_Stats_Cut_Frame_);
    layout->addWidget(Table_Stats_, 1);
    layout->addLayout(buttons);
    connect(Button_Stats_Copy_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Table_Text()); });
    connect(Button_Stats_Save_, &QPushButton::clicked, this, &TForm_Statistics::Choose_File);
    connect(Button_Stats_Close_, &QPushButton::clicked, this, &QWidget::close);
}

// Can be called again on an open window. The order matters: the old job is stopped before any
// state is reset, and the new one starts only after the provisional table is up.
void TForm_Statistics::Show_Range(const Recording_Summary& summary, const Frame_Reader& reader,
                                  std::vector<std::size_t> channels, std::int64_t first,
                                  std::int64_t count, bool between_marks,
                                  const Plot_Window_Texts& texts, const Plot_Recording* second,
                                  std::int64_t shift) {
    if (Worker_ != nullptr) {
        // Disconnected first, so that a Finished sent while the old worker is being stopped does
        // not reach Job_Ended, which would take it for the new job's.
        Worker_->disconnect(this);
        delete Worker_;  // the earlier range's job
        Worker_ = nullptr;
    }
    Texts_ = texts;
    Ready_ = false;
    // The provisional lines below go to the table alone, so Table_Text has no lines to give until
    // the new job is done.
    Lines_.clear();
    const int charset = Texts_.Language_Charset;
    const auto shown = [charset](const std::string& text) { return Shown_Text(text, charset); };
    setWindowTitle(
        shown(Texts_.Statistics_Caption).arg(QFileInfo(Shown_Path(Recording_.Path)).fileName()));
    const std::pair<QPushButton*, const std::string*> buttons[] = {
        {Button_Stats_Copy_, &Texts_.Stats_Copy},
        {Button_Stats_Save_, &Texts_.Stats_Save},
        {Button_Stats_Close_, &Texts_.Stats_Close},
    };
    for (const auto& [button, text] : buttons) {
        button->setText(shown(*text));
        // Choose_File also uses the Save button's accessible name as the title of its dialog.
        button->setAccessibleName(Without_Mnemonic(button->text()));
    }
    // Frames count from 0 inside and from 1 for the user: first 0 and count 100 are shown as 1 and
    // 100. Kept in Range_Text_ because Save_To writes it as the heading.
    Range_Text_ = Statistics_Range_Text(Texts_, first + 1, first + count, between_marks);
    Label_Stats_Range_->setText(shown(Range_Text_));
    Label_Stats_Range_->setAccessibleName(Label_Stats_Range_->text());
    Label_Stats_Cut_Frame_->setText(Cut_Frame_Text(Texts_, Recording_));
    Label_Stats_Cut_Frame_->setAccessibleName(Label_Stats_Cut_Frame_->text());
    Table_Stats_->setAccessibleName(windowTitle());
    Button_Stats_Copy_->setEnabled(false);
    Button_Stats_Save_->setEnabled(false);

    // At once, for the whole recording: the least and greatest from the summary (for a part its
    // blocks reach past the part's ends), the rest while the frames are read.
    const bool whole = first == 0 && count == Recording_.Frames;
    // A single column is asked for, so element 0 is the channel's extent over the whole recording.
    // For a part, each channel gets an empty list and its cells wait.
    const std::vector<std::vector<Min_Max>> extents =
        whole ? Column_Extents(summary, reader, channels, 0.0, static_cast<double>(count), 1)
              : std::vector<std::vector<Min_Max>>(channels.size());
    std::vector<Table_Line> lines{Statistics_Titles(State_, Recording_.Frequency > 0)};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::size_t channel = channels[i];
        const int decimals = Decimals_Of(State_.Config_Records, channel);
        const std::string waiting = "\x85";  // an ellipsis in every single-byte code page
        // The waiting sign stands in for an extent not known yet, and for a channel that has none.
        const auto extreme = [&](bool greatest) -> std::string {
            if (extents[i].empty() || extents[i][0] == No_Extent) {
                return waiting;
            }
            const Min_Max extent = extents[i][0];
            return Fixed_Point_Text(greatest ? extent.Max : extent.Min, decimals,
                                    State_.Decimal_Separator);
        };
        Table_Line& line = lines.emplace_back();
        // Seven cells to a line: the caption, the least in the second, the greatest in the fourth,
        // and four that wait for the worker. A channel beyond the known lanes gets an empty
        // caption.
        line.push_back(
            {channel < Texts_.Lanes.size() ? Texts_.Lanes[channel].Caption : "", std::nullopt, 0});
        line.push_back({extreme(false), std::nullopt, 0});
        line.push_back({waiting, std::nullopt, 0});
        line.push_back({extreme(true), std::nullopt, 0});
        for (int rest = 0; rest < 3; ++rest) {
            line.push_back({waiting, std::nullopt, 0});
        }
    }
    Show_Lines(lines);

    Job_ = std::make_shared<Statistics_Job>();
    Job_->Recording = Recording_.Place();
    // Moves the list away, so nothing below may use channels; the loop above had to come first.
    Job_->Channels = std::move(channels);
    Job_->First = first;
    Job_->Count = count;
    if (second != nullptr) {
        Job_->Second.emplace(second->Place());
        Job_->Shift = shift;
    }
    // Each function holds the job by its own shared_ptr, so the job outlives whichever side lets
    // go first. Stopping only sets Cancel; the work itself has to notice it.
    Worker_ =
        new Job_Thread([job = Job_] { job->Run(); }, [job = Job_] { job->Cancel = true; }, this);
    // Connected before the start, so that even a very short job's end is heard.
    connect(Worker_, &Job_Thread::Finished, this, &TForm_Statistics::Job_Ended);
    Worker_->Start();
}

void TForm_Statistics::Job_Ended() {
    if (Worker_ == nullptr) {
        return;
    }
    // This runs inside a call from the worker's own signal, so the worker may only be deleted once
    // control is back in the event loop.
    Worker_->deleteLater();
    Worker_ = nullptr;
    // Taken out of the member, so the job and its results are freed when this returns.
    const std::shared_ptr<Statistics_Job> job = std::move(Job_);
    if (job->Cancelled()) {
        return;
    }
    if (job->Failed()) {
        // The reason replaces the range text. The provisional table stays, with Copy and Save
        // still off.
        const QString reason = job->Problem_Text(Request_Of(State_));
        Label_Stats_Range_->setText(reason);
        Label_Stats_Range_->setAccessibleName(reason);
        return;
    }
    const std::vector<std::string> captions = Lane_Captions(Texts_);
    const Table_Line titles = Statistics_Titles(State_, Recording_.Frequency > 0);
    Lines_ = Statistics_Lines(titles, job->Statistics, captions, State_.Config_Records,
                              Recording_.Frequency, State_.Decimal_Separator);
    // The second's lines use its own frequency, which may differ from the first's, but the same
    // titles, captions and decimals.
    if (job->Second) {
        // Under the first's lines: the second's name, then its lines.
        const std::vector<Table_Line> second =
            Statistics_Lines(titles, job->Second_Statistics, captions, State_.Config_Records,
                             job->Second->Frequency, State_.Decimal_Separator);
        Lines_.push_back({});
        Lines_.push_back({{Typed_Text(QFileInfo(Shown_Path(job->Second->Path)).fileName(),
                                      Texts_.Language_Charset),
                           std::nullopt, 0}});
        // Skips the title line, which already stands at the top of the table.
        Lines_.insert(Lines_.end(), second.begin() + 1, second.end());
    }
    Show_Lines(Lines_);
    // Set before Finished is emitted, so whoever listens finds Ready() true and Table_Text
    // complete.
    Ready_ = true;
    Button_Stats_Copy_->setEnabled(true);
    Button_Stats_Save_->setEnabled(true);
    emit Finished();
}

void TForm_Statistics::Show_Lines(const std::vector<Table_Line>& lines) {
    Show_Table_Lines(*Table_Stats_, lines, Texts_.Language_Charset);
    Fit_Table();
}

void TForm_Statistics::Fit_Table() {
    // The whole table without scrolling where the screen has room for it; the window grows to
    // it and never shrinks under the user's hand.
    QTableWidget& table = *Table_Stats_;
    const int frame = 2 * table.frameWidth();
    // Room for a vertical scroll bar, so that one appearing does not cover the last column.
    const int bar = table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
    const QSize room = Screen_Room(*this);
    // Columns of 600 pixels, a frame of 2 and a bar of 16 ask for 618, or less on a narrow screen.
    // The left margin is counted twice, for both sides.
    const int width = std::min(frame + table.horizontalHeader()->length() + bar,
                               room.width() - 2 * layout()->contentsMargins().left());
    const int height = std::min(
        frame + table.horizontalHeader()->sizeHint().height() + table.verticalHeader()->length(),
        room.height() / 2);
    // The minimum width only grows from one range to the next, while the height follows the
    // present number of lines.
    table.setMinimumSize(std::max(table.minimumWidth(), width), height);
    // A window of 500 by 300 with a hint of 640 by 280 becomes 640 by 300, if the screen has the
    // room.
    resize(size().expandedTo(sizeHint()).boundedTo(room));
}

QString TForm_Statistics::Table_Text() const {
    return Shown_Text(Lines_Text(Lines_, '\t'), Texts_.Language_Charset);
}

bool TForm_Statistics::Save_To(const QString& path) {
    // UTF-8: the recording's name may be in any script.
    const std::string heading =
        To_UTF8(QFileInfo(Shown_Path(Recording_.Path)).fileName() + QStringLiteral(": ") +
                Shown_Text(Range_Text_, Texts_.Language_Charset));
    return Save_Table_Lines(this, path, {heading}, Lines_, State_.Field_Separator,
                            Texts_.Language_Charset, "MSG_Stats_Cannot_Save", Request_Of(State_));
}

void TForm_Statistics::Choose_File() {
    const QFileInfo recording(Shown_Path(Recording_.Path));
    // completeBaseName drops only the last suffix: "run.1.dat" proposes "run.1 statistics.csv" in
    // the recording's folder.
    const QString path = Choose_Table_File(
        this, Button_Stats_Save_->accessibleName(),
        recording.dir().filePath(recording.completeBaseName() + QStringLiteral(" statistics.csv")));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty()) {
        Save_To(path);
    }
}

}  // namespace converter::ui
