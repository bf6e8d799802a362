/*
 * Drives the main window: it loads settings, language and configuration, opens one or several
 * recordings, and converts them on a worker thread. Widgets change State_ through the converter's
 * functions, and the views those return are drawn by the Show_ methods. Start_Conversion packs a
 * request into a Conversion_Job shared by window and worker; the job posts progress back to the
 * window, and Conversion_Ended collects the result. Commands that would change the state are
 * disabled during a run by Update_Commands. Closing ends the worker first and saves the settings
 * last.
 */
#include "converter/ui/TForm_OSC.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "converter/core/conversion/Batch.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/conversion/Conversion_Outlets.h"
#include "converter/core/language/Language_Texts.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/ui/TForm_About.h"
#include "converter/ui/TForm_CFG.h"
#include "converter/ui/TForm_Plot.h"
#include "platform/File_Error.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Job_Thread.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Mnemonics.h"
#include "ui_common/Named_Widget.h"
#include "ui_common/Post_To_Window.h"
#include "ui_common/Qt_Texts.h"
#include "ui_common/Shown_Text.h"
#include "ui_common/Window_Place.h"

namespace converter::ui {

using namespace ui_common;

// One conversion, or several one after another: the request the worker converts and the
// outlets it reports to. The window reads Result, Table_To_Open and Outcomes only after the
// worker has ended, and words their problems.
struct Conversion_Job final : Progress_Outlet, Shell_Outlet, Batch_Outlet {
    // The request and the recordings are the job's own copies; the window is only pointed to and
    // must outlive the run.
    Conversion_Job(Conversion_Request request, std::vector<std::string> recordings,
                   TForm_OSC* window)
        : Request(std::move(request)), Recordings(std::move(recordings)), Window(window) {}

    // Called from the conversion on the worker. Widgets may be touched only in the window's
    // thread, so this and the other progress calls go through Post.
    void Show() override {
        Post([](TForm_OSC* window) {
            window->Gauge_GEN_->setValue(0);
            window->Gauge_GEN_->show();
        });
    }
    // Must reach the window before the positions do: Show_Progress ignores a position while the
    // maximum is 0.
    void Set_Maximum(std::int64_t maximum) override {
        Post([maximum](TForm_OSC* window) { window->Show_Progress_Maximum(maximum); });
    }
    void Set_Position(std::int64_t position) override {
        Post([position](TForm_OSC* window) { window->Show_Progress(position); });
    }
    void Hide() override {
        Post([](TForm_OSC* window) { window->Gauge_GEN_->hide(); });
    }
    // Polled by the running conversion. The flag is atomic because the window's thread sets it
    // while the worker reads it.
    bool Cancel_Requested() override { return Cancel.load(); }
    // Only remembers the path. Conversion_Ended opens the table once the worker has finished.
    void Open(const std::string& path) override { Table_To_Open = path; }

    void Run() {
        // An empty list means the recording named by the request itself, converted alone.
        if (Recordings.empty()) {
            Convert_One();
            return;
        }
        // Each recording with the same channels and options; no table is opened one by one.
        Request.Open_When_Done = false;
        // The job is passed in three roles: progress outlet, shell outlet and batch outlet.
        Outcomes = Convert_Batch(Request, Recordings, Conversion_Outlets{*this, *this}, *this);
    }

    // The path is captured by copy, since the posted call can run after this method has returned.
    void Starting(std::size_t index, std::size_t count, const std::string& recording) override {
        Post([index, count, recording](TForm_OSC* window) {
            window->Show_Batch_Item(index, count, recording);
        });
    }
    bool Stop_Requested() override { return Stop.load(); }

    // Turns an exception into a Failed result with its message, so that the window can word it
    // like other problems once the worker has ended.
    void Convert_One() {
        try {
            Result = Convert(Request, Conversion_Outlets{*this, *this});
        } catch (const std::exception& error) {
            Result.Status = Convert_Status::Failed;
            Result.Problem = text::Problem(error.what());
        }
    }

    // Calls must capture by value: they can run after the worker's local variables are gone.
    template <typename Call>
    void Post(Call call) {
        ui_common::Post_To_Window(Window, call);
    }

    // Stays readable after the run: Conversion_Ended words problems with it, and a repeat after a
    // lock file takes its row range from it.
    Conversion_Request Request;
    std::vector<std::string> Recordings;  // several at once; empty: the state's recording
    TForm_OSC* Window;
    std::atomic<bool> Cancel{false};  // stops the present conversion
    std::atomic<bool> Stop{false};    // stops a batch after the present recording
    // Filled by Convert_One. After a batch it still has its initial value, and the results are in
    // Outcomes.
    Convert_Result Result;
    // Empty unless the conversion asked for its table to be opened.
    std::string Table_To_Open;
    // Filled by a batch; Show_Batch_Outcomes pairs it by index with the lines it shows.
    std::vector<Batch_Outcome> Outcomes;
};

namespace {

// The least size Fit asks for, however little the texts need; a smaller screen still cuts it.
const QSize Start_Size(290, 430);

}  // namespace

TForm_OSC::TForm_OSC(Converter_State state, QWidget* parent)
    : QMainWindow(parent), State_(std::move(state)) {
    setObjectName(QStringLiteral("Form_OSC"));
    setFont(Window_Font());
    setAcceptDrops(true);
    new Centre_At_First_Showing(*this);
    // Controls and menus come before FormCreate, which fills them, and before the signal of the
    // designer can call Refresh_Configuration.
    Build_Controls();
    Build_Menus();
    Form_CFG_ = new TForm_CFG(State_, this);
    Form_About_ = new TForm_About(State_, this);
    connect(Form_CFG_, &TForm_CFG::Configuration_Changed, this, &TForm_OSC::Refresh_Configuration);
    FormCreate();
    Let_Enter_Press_Buttons(*this);
}

// The worker goes before the members are destroyed, because its job posts calls to this window.
// Deleting a null pointer does nothing, so no test is needed.
TForm_OSC::~TForm_OSC() {
    delete Worker_;  // stops the conversion and waits for it
}

// Fills the window in a fixed order: settings first, because they name the language and the
// options; then the language, because it sets the charset for captions; then configuration,
// recording and size. A failing step is reported and the rest still runs, so the window opens in
// any of these cases.
void TForm_OSC::FormCreate() {
    // Load_Settings can throw after it has changed some fields. Restoring the copy avoids a
    // mixture of loaded and default values.
    const Settings_Class defaults = State_.Settings;
    try {
        Load_Settings(State_);
    } catch (const platform::File_Error& error) {
        State_.Settings = defaults;
        Report(error.what());
    }
    CheckBox_GEN_Line_Number_->setChecked(State_.Settings.Line_Number);
    CheckBox_GEN_Launch_Excel_->setChecked(State_.Settings.Launch_Excel);
    CheckBox_GEN_Time_Column_->setChecked(State_.Settings.Time_Column);
    // The numeric value of the format is the row in the box, so the rows must keep the order of
    // the enumerators.
    ComboBox_GEN_Table_Format_->setCurrentIndex(static_cast<int>(State_.Settings.Table_Format));

    // The menu is built from the list of languages found here, and Apply_Language then supplies
    // the texts for all controls.
    Find_Languages(State_);
    Build_Language_Menu();
    Show_Texts(Apply_Language(State_));
    try {
        Load_CFG(State_);
        Show_Parameters(converter::Show_Parameters(State_));
    } catch (const platform::File_Error& error) {
        // The parameters are drawn from State_ even after a failed load, so the list and the
        // Parameters menu match the state.
        Report(error.what());
        Show_Parameters(converter::Show_Parameters(State_));
    } catch (const text::Problem_Error& error) {
        Report(Worded_UTF8(State_, error.What()));
        Show_Parameters(converter::Show_Parameters(State_));
    }
    Show_Recording_View(Show_Recording(State_));
    Show_Recent();
    // The size it was closed at, else one that shows the whole channel list; never below what
    // its texts need nor beyond its screen.
    const QSize remembered(State_.Settings.Window_Width, State_.Settings.Window_Height);
    // QSize::isEmpty is true when either side is 0 or less, so one missing side is enough to count
    // as not remembered.
    Show_Whole_List_ = remembered.isEmpty();
    // Takes the larger of each side, then the screen's limit. A size of 300 x 450 with a
    // remembered 500 x 400 gives 500 x 450; on a screen with room for 480 in width it becomes 480
    // x 450.
    resize(size().expandedTo(remembered).boundedTo(Screen_Room(*this)));
}

// Each action carries its position in Language_List, which Choose_Language expects. The list must
// therefore not change without this menu being built again.
void TForm_OSC::Build_Language_Menu() {
    Menu_Language_->clear();
    // An action group is exclusive by default, so checking one language unchecks the others.
    auto* group = new QActionGroup(Menu_Language_);
    const auto& names = State_.Language.Language_List;
    QStringList captions;
    for (const std::string& name : names) {
        captions.append(Shown_UTF8(name));
    }
    captions = With_Mnemonics(captions);
    for (std::size_t i = 0; i < names.size(); ++i) {
        QAction* item = Menu_Language_->addAction(captions.at(static_cast<qsizetype>(i)));
        item->setObjectName(QStringLiteral("Language_%1").arg(i + 1));
        item->setCheckable(true);
        item->setChecked(names[i] == State_.Settings.Language);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { Menu_LanguageClick(i); });
    }
}

// Puts the texts of a language on the whole window, at the start and after a change of language.
// The order matters: charset and words first, then the labels, then what is derived from them, and
// the fitting once all texts are in place.
void TForm_OSC::Show_Texts(const Main_Window_Texts& texts) {
    // The shown lambda and later calls, such as Show_Items, read Charset_, and the status texts
    // are made from Words_, so both are set before anything is drawn.
    Charset_ = texts.Language_Charset;
    Words_ = Conversion_Words_Of(texts);
    Use_Qt_Texts(Shown_UTF8(State_.Settings.Language));
    auto shown = [this](const std::string& text) { return Shown_Text(text, Charset_); };
    setWindowTitle(shown(texts.Caption));
    // The titles are passed together and come back in the same order; the indexes below depend on
    // it.
    const QStringList bar = With_Mnemonics({shown(texts.Menu_File), shown(texts.Menu_Parameters),
                                            shown(texts.Menu_Tools), shown(texts.Menu_Language),
                                            shown(texts.Menu_About)});
    Menu_File_->setTitle(bar.at(0));
    Menu_View_->setTitle(bar.at(1));
    Menu_Tools_->setTitle(bar.at(2));
    Menu_Language_->setTitle(bar.at(3));
    Menu_About_->setText(bar.at(4));
    const QStringList file =
        With_Mnemonics({shown(texts.Menu_File_Open), shown(texts.Menu_File_Exit)});
    Open_->setText(file.at(0));
    Exit_->setText(file.at(1));
    const QStringList tools =
        With_Mnemonics({shown(texts.Menu_Tools_Convert), shown(texts.Menu_Tools_Config),
                        shown(texts.Menu_Tools_Plot)});
    Conver_->setText(tools.at(0));
    Config_->setText(tools.at(1));
    Plot_->setText(tools.at(2));
    using Field = std::string Main_Window_Texts::*;
    // Tables of widget and text field: a new label or button needs one line here, and the loops
    // below give it both its text and its accessible name.
    const std::pair<QLabel*, Field> labels[] = {
        {Label_GEN_File_Name_, &Main_Window_Texts::Label_GEN_File_Name},
        {Label_GEN_Line_Number_, &Main_Window_Texts::Label_GEN_Line_Number},
        {Label_GEN_Launch_Excel_, &Main_Window_Texts::Label_GEN_Launch_Excel},
        {Label_GEN_Table_Format_, &Main_Window_Texts::Label_GEN_Table_Format},
        {Label_GEN_Config_, &Main_Window_Texts::Label_GEN_Config},
        {Label_GEN_Time_Column_, &Main_Window_Texts::Label_GEN_Time_Column},
        {Label_GEN_Output_Folder_, &Main_Window_Texts::Label_GEN_Output_Folder},
        {Label_GEN_Batch_, &Main_Window_Texts::Label_GEN_Batch},
    };
    const std::pair<QPushButton*, Field> buttons[] = {
        {Button_GEN_Deselect_All_, &Main_Window_Texts::Button_GEN_Deselect_All},
        {Button_GEN_Select_All_, &Main_Window_Texts::Button_GEN_Select_All},
        {Button_GEN_Open_Table_, &Main_Window_Texts::Button_GEN_Open_Table},
        {Button_GEN_Open_Folder_, &Main_Window_Texts::Button_GEN_Open_Folder},
        {Button_GEN_Output_Choose_, &Main_Window_Texts::Button_GEN_Output_Choose},
        {Button_GEN_Output_Beside_, &Main_Window_Texts::Button_GEN_Output_Beside},
        {Button_GEN_Plot_, &Main_Window_Texts::Menu_Tools_Plot},
    };
    // Texts the window shows later: on a button that changes, in the status line, in the lists.
    const std::pair<QString*, Field> kept[] = {
        {&Convert_Text_, &Main_Window_Texts::Button_GEN_Convert},
        {&Cancel_Text_, &Main_Window_Texts::Button_GEN_Cancel},
        {&Beside_Text_, &Main_Window_Texts::Beside_Recording},
        {&Remove_Lock_File_Text_, &Main_Window_Texts::Remove_Lock_File},
        {&Cannot_Remove_Lock_File_Text_, &Main_Window_Texts::Cannot_Remove_Lock_File},
        {&No_Program_Text_, &Main_Window_Texts::No_Program},
        {&Batch_Stopping_Text_, &Main_Window_Texts::Batch_Stopping},
    };
    for (const auto& [label, field] : labels) {
        label->setText(shown(texts.*field));
        label->setAccessibleName(label->text());
    }
    for (const auto& [button, field] : buttons) {
        button->setText(shown(texts.*field));
        button->setAccessibleName(button->text());
    }
    for (const auto& [kept_text, field] : kept) {
        *kept_text = shown(texts.*field);
    }
    // These two run after the loops, because the folder box shows Beside_Text_, which was set just
    // now.
    Show_Output_Folder();
    Show_Batch_Box();
    // The button has two meanings, so its text follows the run and not the language alone.
    Button_GEN_Convert_->setText(Converting() ? Cancel_Text_ : Convert_Text_);
    Button_GEN_Convert_->setAccessibleName(Button_GEN_Convert_->text());

    // The controls a screen reader names by the label beside them.
    const std::pair<QWidget*, QLabel*> named_by[] = {
        {CheckBox_GEN_Time_Column_, Label_GEN_Time_Column_},
        {Edit_GEN_Output_Folder_, Label_GEN_Output_Folder_},
        {ListBox_GEN_Batch_, Label_GEN_Batch_},
        {Edit_GEN_File_Name_, Label_GEN_File_Name_},
        {CheckBox_GEN_Line_Number_, Label_GEN_Line_Number_},
        {CheckBox_GEN_Launch_Excel_, Label_GEN_Launch_Excel_},
        {ComboBox_GEN_Table_Format_, Label_GEN_Table_Format_},
        {ComboBox_GEN_Config_, Label_GEN_Config_},
    };
    // Runs after the labels have their new texts, from which the names are copied.
    for (const auto& [control, label] : named_by) {
        control->setAccessibleName(label->text());
    }
    // The title contains an & for its access key, which a screen reader should not get.
    CheckListBox_GEN_->setAccessibleName(Without_Mnemonic(Menu_View_->title()));
    Gauge_GEN_->setAccessibleName(Convert_Text_);

    Show_Parameters(texts.Parameters);
    Fit();
    // Reported last, so the message appears over a window that already has its texts and size.
    if (!texts.Problem.empty()) {
        Report(texts.Problem);
    }
}

void TForm_OSC::Show_Parameters(const Parameters_View& view) {
    Show_Config_Box(view.Config_Text);
    Show_Items(view);
}

// The check list and the Parameters menu, one item per parameter.
void TForm_OSC::Show_Items(const Parameters_View& view) {
    // Setting check states makes the list signal changes, which would look like clicks by a person
    // and write to State_ while it is being drawn.
    const QSignalBlocker blocker(CheckListBox_GEN_);
    CheckListBox_GEN_->clear();
    Menu_View_->clear();
    for (std::size_t i = 0; i < view.Items.size(); ++i) {
        const QString caption = Shown_Text(view.Items[i].Caption, Charset_);
        auto* item = new QListWidgetItem(caption, CheckListBox_GEN_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(view.Items[i].Checked ? Qt::Checked : Qt::Unchecked);
        // Row i of the list and action i of the menu stand for the same parameter.
        // CheckListBox_GENClickCheck and Menu_ParameterClick find the counterpart by position, so
        // nothing else may be put into this menu.
        QAction* action = Menu_View_->addAction(caption);
        action->setObjectName(QStringLiteral("Parameter_%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(view.Items[i].Checked);
        connect(action, &QAction::triggered, this, [this, i] { Menu_ParameterClick(i); });
    }
}

void TForm_OSC::Show_Config_Box(const std::string& text) {
    // Clearing, filling and setting the text would each signal a change of configuration; blocked,
    // they only draw.
    const QSignalBlocker blocker(ComboBox_GEN_Config_);
    ComboBox_GEN_Config_->clear();
    for (const auto& name : Find_CFG_Files(State_)) {
        ComboBox_GEN_Config_->addItem(Shown_Path(name));
    }
    // Adding the first item to an empty box selects it. Index -1 undoes that before the real text
    // is set.
    ComboBox_GEN_Config_->setCurrentIndex(-1);
    ComboBox_GEN_Config_->setEditText(Shown_Path(text));
}

void TForm_OSC::Show_Recording_View(const Recording_View& view) {
    Close_Plot();  // it showed another recording or configuration
    // From here on the window means the one recording in the state. Open_Recording_Files therefore
    // sets Batch_ after this call and not before it.
    Batch_.clear();
    Edit_GEN_File_Name_->setText(Shown_Path(view.Recording_Text));
    Convert_Enabled_ = view.Convert_Enabled;
    // Needs the new Convert_Enabled_, so it comes last.
    Update_Commands();
}

// Enabled commands: all those that change the state wait while a conversion runs.
void TForm_OSC::Update_Commands() {
    const bool idle = !Converting();
    // During a run this is the Cancel button, so it stays enabled whatever Convert_Enabled_ says.
    Button_GEN_Convert_->setEnabled(Converting() || Convert_Enabled_);
    // Tools, Convert converts what the button would: the recording the window shows.
    Conver_->setEnabled(idle && Convert_Enabled_);
    // A plot only reads: it opens also while a conversion runs.
    Plot_->setEnabled(Convert_Enabled_);
    Button_GEN_Plot_->setEnabled(Convert_Enabled_);
    // Disabling Form_CFG_ disables everything in the designer, so Create cannot change the
    // configuration during a run. The null test lets this method run before all of these widgets
    // exist.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             CheckBox_GEN_Line_Number_, Label_GEN_Line_Number_, CheckBox_GEN_Launch_Excel_,
             Label_GEN_Launch_Excel_, Label_GEN_Table_Format_, ComboBox_GEN_Table_Format_,
             CheckListBox_GEN_, Button_GEN_Deselect_All_, Button_GEN_Select_All_,
             ComboBox_GEN_Config_, Form_CFG_, CheckBox_GEN_Time_Column_, Label_GEN_Time_Column_,
             Button_GEN_Output_Choose_, Button_GEN_Output_Beside_}) {
        if (widget != nullptr) {
            widget->setEnabled(idle);
        }
    }
    for (QAction* action : {Open_, Config_}) {
        action->setEnabled(idle);
    }
    // Holds the separator line as well as the recordings; disabling that has no effect.
    for (QAction* action : std::as_const(Recent_)) {
        action->setEnabled(idle);
    }
    Menu_View_->setEnabled(idle);
    Menu_Language_->setEnabled(idle);
}

// The size the texts and the controls shown need is the least the window takes; a person may
// make it larger. The window grows when they need more, and stays on its screen.
void TForm_OSC::Fit() {
    // What the controls shown now need, measured afresh.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Layouts cache their size hints. Both are invalidated and activated so that the hints read
    // below reflect the present texts and visible controls.
    Panel_GEN_->layout()->invalidate();
    layout()->invalidate();
    layout()->activate();
    // The controls' panel scrolls: the window is what the panel needs, with the menu bar.
    QSize size = Panel_GEN_->sizeHint().expandedTo(Panel_GEN_->minimumSizeHint()) +
                 QSize(0, menuBar()->sizeHint().height());
    // Takes the larger of each side: a need of 250 x 500 becomes 290 x 500.
    size = size.expandedTo(Start_Size);
    // Room for the whole menu bar, with a little to spare at its end.
    size.setWidth(std::max(size.width(), menuBar()->sizeHint().width() + 8));
    const QSize room = Screen_Room(*this);
    if (size.height() > room.height() && Panel_GEN_Status_->isVisible()) {
        // Too tall for the screen: wider, the status line's lines are fewer.
        const int status_height = Label_GEN_Status_->minimumHeight();
        // The width of the panel that the label does not get, such as margins; it is taken off
        // each trial width, as heightForWidth wants the label's own width.
        const int beside = Panel_GEN_->width() - Label_GEN_Status_->width();
        const int least = Label_GEN_Status_->fontMetrics().lineSpacing() * 3;
        // Tries widths in steps of 32. With a needed height of 900, of which the status line takes
        // 240, and room for 800, a width is enough once the text needs 140 or less: 900 - 240 +
        // 140 = 800. If no step is enough, the widest one tried stays, and the limit to the screen
        // below cuts the height.
        for (int wider = std::max(width(), size.width()); wider <= room.width(); wider += 32) {
            const int lines = std::max(least, Label_GEN_Status_->heightForWidth(wider - beside));
            size.setWidth(wider);
            if (size.height() - status_height + lines <= room.height()) {
                break;
            }
        }
        Label_GEN_Status_->setMinimumHeight(
            std::max(least, Label_GEN_Status_->heightForWidth(size.width() - beside)));
        // Swaps the old height of the status line for the new one within the total.
        size.setHeight(size.height() - status_height + Label_GEN_Status_->minimumHeight());
    }
    // Never more than the screen shows: the lists give up their room first.
    size = size.boundedTo(room);
    setMinimumSize(size);
    // The first call takes the needed size exactly. Later calls only enlarge: a window of 500 x
    // 460 that needs 320 x 480 becomes 500 x 480.
    resize((Sized_ ? this->size().expandedTo(size) : size).boundedTo(room));
    Keep_On_Screen(*this);
    Sized_ = true;
}

// Takes UTF-8. While the window closes, the message has no parent, so it is not tied to a window
// that is going away.
void TForm_OSC::Report(const std::string& utf8_message) {
    Show_Message(Closing_ ? nullptr : this, windowTitle(), Shown_UTF8(utf8_message));
}

// Answers the designer's Configuration_Changed. An open plot was made with the former
// configuration, so it is closed first.
void TForm_OSC::Refresh_Configuration() {
    Close_Plot();
    try {
        Show_Parameters(converter::Show_Parameters(State_));
    } catch (const platform::File_Error& error) {
        Report(error.what());
    }
}

void TForm_OSC::Open_Recording_File(const QString& path) {
    // This guard also serves the recent files, which call here directly. An empty path leaves the
    // present recording and its outcome untouched.
    if (Converting() || path.isEmpty()) {
        return;
    }
    Clear_Outcome();
    Show_Recording_View(Open_Recording(State_, Path_Text(path)));
    Show_Recent();
}

void TForm_OSC::Open_Recording_Files(const QStringList& paths) {
    if (Converting() || paths.isEmpty()) {
        return;
    }
    // One path is not a batch: it goes the single way, and Batch_ stays empty.
    if (paths.size() == 1) {
        Open_Recording_File(paths.constFirst());
        return;
    }
    Clear_Outcome();
    Recording_View view;
    std::vector<std::string> recordings;
    for (const QString& path : paths) {
        // Each opening makes that recording the one in State_, so its full path is read straight
        // afterwards. After the loop the last recording is the one the state and a plot refer to.
        view = Open_Recording(State_, Path_Text(path));
        recordings.push_back(Recording_File_Path(State_));
    }
    // Must come before Batch_ is assigned, because Show_Recording_View empties it.
    Show_Recording_View(view);
    Batch_ = std::move(recordings);
    Show_Batch_Box();
    Show_Recent();
}

// The recording box names the recordings of a batch.
void TForm_OSC::Show_Batch_Box() {
    if (Batch_.empty()) {
        return;
    }
    Edit_GEN_File_Name_->setText(Shown_UTF8(Batch_Box_Text(Words_, Batch_)));
    // Shows the start of a long text instead of its end.
    Edit_GEN_File_Name_->setCursorPosition(0);
}

void TForm_OSC::Show_Output_Folder() {
    // Qt shows the placeholder only while the text is empty, and an empty folder setting means
    // beside the recording.
    Edit_GEN_Output_Folder_->setPlaceholderText(Beside_Text_);
    Edit_GEN_Output_Folder_->setText(Shown_Path(State_.Settings.Output_Folder));
    Edit_GEN_Output_Folder_->setToolTip(Edit_GEN_Output_Folder_->text());
    Button_GEN_Output_Beside_->setVisible(!State_.Settings.Output_Folder.empty());
}

void TForm_OSC::Choose_Output_Folder() {
    // Starts in the folder already set, else in the one recordings were last opened from.
    const std::string& start = State_.Settings.Output_Folder.empty()
                                   ? State_.Settings.File_OSC_Path
                                   : State_.Settings.Output_Folder;
    const QString folder = QFileDialog::getExistingDirectory(this, Label_GEN_Output_Folder_->text(),
                                                             Shown_Path(start));
    // An empty result is a cancel and leaves the setting as it was.
    if (!folder.isEmpty()) {
        State_.Settings.Output_Folder = Path_Text(QDir::toNativeSeparators(folder));
        Show_Output_Folder();
    }
}

// The recent recordings in the File menu, numbered 1 to 8 for the keyboard, each named by its
// file with the full path as its tip.
void TForm_OSC::Show_Recent() {
    for (QAction* item : std::as_const(Recent_)) {
        // Later: the item may be the one whose click runs this.
        Menu_File_->removeAction(item);
        // The old action lives until the event loop deletes it. Without its name, a search for
        // "Recent_1" finds the new one.
        item->setObjectName(QString());
        item->deleteLater();
    }
    Recent_.clear();
    const auto& recent = State_.Settings.Recent_Recordings;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QString path = Shown_Path(recent[i]);
        QString name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
        // A single & would mark an access key. "R&D.osc" becomes "R&&D.osc", which the menu shows
        // as "R&D.osc".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number goes in first and the name last, so a "%1" within a file name is not
        // replaced.
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), Menu_File_);
        item->setObjectName(QStringLiteral("Recent_%1").arg(i + 1));
        item->setToolTip(path);
        item->setStatusTip(path);
        // The path is captured by copy, since opening a recording builds this menu again and
        // replaces the action.
        connect(item, &QAction::triggered, this, [this, path] { Open_Recording_File(path); });
        Recent_.append(item);
    }
    if (!Recent_.isEmpty()) {
        // The separator is kept in Recent_ too, so the next rebuild removes it with the items.
        auto* line = new QAction(Menu_File_);
        line->setSeparator(true);
        Recent_.append(line);
    }
    Menu_File_->insertActions(Exit_, Recent_);
    Menu_File_->setToolTipsVisible(true);
}

void TForm_OSC::Menu_OpenClick() {
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, QString(), Shown_Path(State_.Settings.File_OSC_Path),
                                      QStringLiteral("oscilloscope files (*.osc)"));
    // A cancelled dialog gives an empty list, which is ignored there.
    Open_Recording_Files(paths);
}

void TForm_OSC::Menu_LanguageClick(std::size_t index) {
    Show_Texts(Choose_Language(State_, index));
    // An open plot keeps its own texts and has to be told of the new language.
    if (Form_Plot_) {
        Form_Plot_->Show_Texts();
    }
}

// Qt has already flipped the action's check mark when this runs. The answer of Toggle_Parameter
// decides in the end, so the mark agrees with the state.
void TForm_OSC::Menu_ParameterClick(std::size_t index) {
    const bool active = Toggle_Parameter(State_, index);
    Menu_View_->actions().at(static_cast<qsizetype>(index))->setChecked(active);
}

void TForm_OSC::CheckListBox_GENClickCheck(QListWidgetItem* item) {
    const int row = CheckListBox_GEN_->row(item);
    // An item that is not in the list has row -1 and belongs to no parameter.
    if (row < 0) {
        return;
    }
    const bool checked = item->checkState() == Qt::Checked;
    Set_Parameter_Active(State_, static_cast<std::size_t>(row), checked);
    // setChecked does not emit triggered, so this cannot call Menu_ParameterClick and toggle the
    // parameter back.
    Menu_View_->actions().at(row)->setChecked(checked);
}

// Changes the state once for the whole list and then draws it. The blocker keeps each row from
// reporting its change as a single click.
void TForm_OSC::Set_All(bool active) {
    Set_All_Active(State_, active);
    const QSignalBlocker blocker(CheckListBox_GEN_);
    for (int row = 0; row < CheckListBox_GEN_->count(); ++row) {
        CheckListBox_GEN_->item(row)->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    }
    for (QAction* action : Menu_View_->actions()) {
        action->setChecked(active);
    }
}

void TForm_OSC::ComboBox_GENChange(const QString& text) {
    if (!Converting()) {
        Clear_Outcome();
    }
    Config_Change_View view;
    try {
        view = Change_Config(State_, Path_Text(text));
    } catch (const platform::File_Error& error) {
        Report(error.what());
        // After a failure only the parameter part is filled from the state; view.Recording keeps
        // its initial value, and that is what is shown below.
        static_cast<Parameters_View&>(view) = converter::Show_Parameters(State_);
    } catch (const text::Problem_Error& error) {
        Report(Worded_UTF8(State_, error.What()));
        static_cast<Parameters_View&>(view) = converter::Show_Parameters(State_);
    }
    // The box keeps what is typed in it; only the parameters follow.
    Show_Items(view);
    Show_Recording_View(view.Recording);
}

// The one handler for starting and for stopping. A single conversion is cancelled at once, while a
// batch stops only between recordings.
void TForm_OSC::Convert() {
    if (Converting()) {
        if (Job_->Recordings.empty()) {
            Job_->Cancel = true;
        } else {
            // Several recordings: the present one is finished and kept.
            Job_->Stop = true;
            // One request to stop is enough; Update_Commands enables the button again when the run
            // has ended.
            Button_GEN_Convert_->setEnabled(false);
            Label_GEN_Status_->setText(Batch_Stopping_Text_);
            Label_GEN_Status_->setAccessibleName(Batch_Stopping_Text_);
            if (!Panel_GEN_Status_->isVisible()) {
                Panel_GEN_Status_->show();
                Fit();
            }
        }
        return;
    }
    if (Convert_Enabled_) {
        Start_Conversion();
    }
}

// Converts the rows given, for the button as well as for a range picked in the plot. The request
// is taken from State_ here, in the window's thread, so the worker gets a request of its own.
void TForm_OSC::Start_Conversion(std::int64_t first_row, std::int64_t last_row) {
    if (Converting()) {
        return;
    }
    Conversion_Request request = Request_Of(State_);
    request.First_Row = first_row;
    request.Last_Row = last_row;
    // A part is of the one recording the plot shows.
    const bool part = request.Is_Part();
    // The request is moved away here, which is why part was worked out before. An empty list makes
    // the job convert the request's own recording, even while a batch is shown.
    Job_ = std::make_shared<Conversion_Job>(std::move(request),
                                            part ? std::vector<std::string>() : Batch_, this);
    // At 0, Show_Progress ignores positions until the new run has sent its maximum.
    Progress_Maximum_ = 0;
    // One clock times the whole run for the status line. The other times the present recording for
    // the gauge and is restarted by Show_Batch_Item.
    Conversion_Clock_.start();
    Recording_Clock_.start();
    Clear_Outcome();
    // Both functions hold the shared job, so it stays alive for the worker even after the window
    // lets go of Job_.
    Worker_ =
        new Job_Thread([job = Job_] { job->Run(); }, [job = Job_] { job->Cancel = true; }, this);
    // Connected, and shown as running, before the start, so that even a very short job cannot end
    // unnoticed.
    connect(Worker_, &Job_Thread::Finished, this, &TForm_OSC::Conversion_Ended);
    Set_Running(true);
    Worker_->Start();
}

void TForm_OSC::Conversion_Ended() {
    // closeEvent calls this directly after waiting for the worker. If the Finished signal arrives
    // as well, the second call ends here.
    if (Worker_ == nullptr) {
        return;
    }
    // Deleted later, as this can be running from a signal of the worker itself.
    Worker_->deleteLater();
    Worker_ = nullptr;
    // The local pointer keeps the job for the rest of this method and leaves Job_ free for another
    // run.
    const std::shared_ptr<Conversion_Job> job = std::move(Job_);
    if (job->Result.Status == Convert_Status::Config_Missing) {
        // Set before Set_Running, whose Update_Commands then leaves the Convert button disabled.
        Convert_Enabled_ = false;
    }
    Set_Running(false);
    // A batch shows its problems in the outcome list, without a message for each.
    if (!job->Recordings.empty()) {
        Show_Batch_Outcomes(*job);
        emit Conversion_Finished(static_cast<int>(job->Result.Status));
        return;
    }
    Show_Status(job->Result);
    // A result that names a lock file must also have a Problem, because it is dereferenced here
    // without a test. The offer does not wait for its answer, so Conversion_Finished is emitted
    // while the question is still open.
    if (!job->Result.Lock_File.empty()) {
        Offer_Lock_File_Removal(job->Result, Worded(job->Request, *job->Result.Problem),
                                job->Request);
    } else if (job->Result.Problem && job->Result.Status != Convert_Status::Cancelled &&
               job->Result.Status != Convert_Status::Config_Missing) {
        Report(Failure_Text(Words_, job->Result, Worded(job->Request, *job->Result.Problem)));
    }
    if (!job->Table_To_Open.empty()) {
        Open_With_Desktop(job->Table_To_Open);
    }
    emit Conversion_Finished(static_cast<int>(job->Result.Status));
}

// Switches the window between its idle and running looks, with the gauge back at 0 both times. An
// open plot is told too.
void TForm_OSC::Set_Running(bool running) {
    Gauge_GEN_->setVisible(running);
    Gauge_GEN_->setValue(0);
    Button_GEN_Convert_->setText(running ? Cancel_Text_ : Convert_Text_);
    Button_GEN_Convert_->setAccessibleName(Button_GEN_Convert_->text());
    if (Form_Plot_) {
        Form_Plot_->Set_Converting(running);
    }
    Update_Commands();
}

TForm_Plot* TForm_OSC::Show_Plot() {
    if (!Convert_Enabled_) {
        // Only --plot comes here so (the menu item and the button are disabled).
        Show_Message(
            this, windowTitle(),
            Shown_Path(Recording_File_Path(State_)) + QStringLiteral(": no such recording"));
        return nullptr;
    }
    // One plot at a time: the former one is closed before the recording is opened for the new one.
    Close_Plot();
    const Conversion_Request request = Request_Of(State_);
    try {
        Form_Plot_ = new TForm_Plot(State_, Open_Plot_Recording(request), this);
    } catch (const Conversion_Refused& refusal) {
        // Thrown while the recording is being opened, before a plot window exists, so there is
        // nothing to take down.
        Report(Worded(request, refusal.Problem));
        return nullptr;
    }
    connect(Form_Plot_, &TForm_Plot::Convert_Range, this,
            [this](qint64 first_row, qint64 last_row) { Start_Conversion(first_row, last_row); });
    // A plot can be opened during a run and must then start out knowing of it.
    Form_Plot_->Set_Converting(Converting());
    Form_Plot_->show();
    Form_Plot_->raise();
    Form_Plot_->activateWindow();
    return Form_Plot_;
}

void TForm_OSC::Close_Plot() {
    if (Form_Plot_) {
        // Deleted now: its summary worker is stopped before another plot starts.
        delete Form_Plot_;
    }
}

void TForm_OSC::Show_Progress_Maximum(qint64 maximum) {
    Progress_Maximum_ = maximum;
}

void TForm_OSC::Show_Progress(qint64 position) {
    // Without a maximum there is no share to show, and the division below would be by zero.
    if (Progress_Maximum_ <= 0) {
        return;
    }
    const qint64 clamped = std::clamp<qint64>(position, 0, Progress_Maximum_);
    // Multiplied before dividing, as whole numbers would otherwise give 0 until the end. Position
    // 500 of 2000 gives a quarter of Gauge_Steps; 2100 is clamped to 2000 and gives all of them.
    Gauge_GEN_->setValue(static_cast<int>(clamped * Gauge_Steps / Progress_Maximum_));
    // A long conversion tells how long it still takes, from its pace so far.
    Gauge_GEN_->setFormat(
        Shown_UTF8(Gauge_Format(Words_, Recording_Clock_.elapsed(), clamped, Progress_Maximum_)));
}

// Returns the window to the state without an outcome. It is called before a recording is opened
// and before each run, so an old table is not offered beside new input.
void TForm_OSC::Clear_Outcome() {
    Label_GEN_Batch_->hide();
    ListBox_GEN_Batch_->hide();
    ListBox_GEN_Batch_->clear();
    Label_GEN_Status_->clear();
    Label_GEN_Status_->setAccessibleName(QString());
    // Back to room for three lines; a long earlier status may have made the label taller.
    Label_GEN_Status_->setMinimumHeight(Label_GEN_Status_->fontMetrics().lineSpacing() * 3);
    Button_GEN_Open_Table_->hide();
    Button_GEN_Open_Folder_->hide();
    Panel_GEN_Status_->hide();
    Written_Table_.clear();
}

void TForm_OSC::Show_Status(const Convert_Result& result) {
    QString status = Shown_UTF8(Status_Text(Words_, result, Seconds_Taken()));
    const bool written = result.Status == Convert_Status::Converted;
    // Written_Table_ is what both open buttons use, so they are shown only when it has just been
    // set.
    if (written) {
        Written_Table_ = result.Table_Path;
    }
    Button_GEN_Open_Table_->setVisible(written);
    Button_GEN_Open_Folder_->setVisible(written);
    // Taken before the invisible break characters are put in, so a screen reader gets the plain
    // path.
    Label_GEN_Status_->setAccessibleName(status);
    // A long folder name may break after any separator.
    status.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    Label_GEN_Status_->setText(status);
    // Shown or hidden before Fit runs, because Fit measures the controls visible at that moment.
    Panel_GEN_Status_->setVisible(!status.isEmpty());
    // Every line shows: the channel list gives up the room.
    Label_GEN_Status_->setMinimumHeight(
        std::max(Label_GEN_Status_->fontMetrics().lineSpacing() * 3,
                 Label_GEN_Status_->heightForWidth(Label_GEN_Status_->width())));
    Fit();  // room for the lines and the buttons under them
}

// The clock counts milliseconds: 1530 becomes 1.53 seconds, written with the decimal sign of the
// present locale.
std::string TForm_OSC::Seconds_Taken() const {
    return Seconds_Text(static_cast<double>(Conversion_Clock_.elapsed()) / 1000.0,
                        QLocale().decimalPoint().toStdString());
}

void TForm_OSC::Show_Batch_Item(std::size_t index, std::size_t count,
                                const std::string& recording) {
    Recording_Clock_.start();
    // Job_ can already be null when a posted call arrives after the run has ended.
    if (Job_ != nullptr && Job_->Stop.load()) {
        return;  // the line says the batch stops
    }
    const QString text = Shown_UTF8(Batch_Item_Text(Words_, index, count, recording));
    Label_GEN_Status_->setText(text);
    Label_GEN_Status_->setAccessibleName(text);
    // Fitted only when the panel first appears, so the window is not measured again for each
    // recording.
    if (!Panel_GEN_Status_->isVisible()) {
        Panel_GEN_Status_->show();
        Fit();
    }
}

// After several recordings: one line each in the outcome list, how many were written in the
// status line, the last table at hand.
void TForm_OSC::Show_Batch_Outcomes(const Conversion_Job& job) {
    ListBox_GEN_Batch_->clear();
    std::string last_table;
    const auto lines = Batch_Outcome_Lines(
        Words_, job.Outcomes, [&job](const text::Problem& p) { return Worded(job.Request, p); });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Empty when this recording gave no table; the tip then names the recording instead.
        const QString table = Shown_Path(lines[i].Table);
        auto* item = new QListWidgetItem(Shown_UTF8(lines[i].Text), ListBox_GEN_Batch_);
        item->setToolTip(table.isEmpty() ? Shown_Path(job.Outcomes[i].Recording) : table);
        item->setData(Qt::UserRole, table);
        // The last table that was written wins: if the third of three recordings failed, the
        // buttons open the second one's table.
        if (!lines[i].Table.empty()) {
            last_table = lines[i].Table;
        }
    }
    Label_GEN_Batch_->show();
    ListBox_GEN_Batch_->show();
    const QString status = Shown_UTF8(Batch_Done_Text(Words_, job.Outcomes, Seconds_Taken()));
    Label_GEN_Status_->setText(status);
    Label_GEN_Status_->setAccessibleName(status);
    Panel_GEN_Status_->show();
    // Empty if nothing was written, and then both buttons stay hidden.
    Written_Table_ = last_table;
    Button_GEN_Open_Table_->setVisible(!last_table.empty());
    Button_GEN_Open_Folder_->setVisible(!last_table.empty());
    Fit();  // room for the list, the line and the buttons
}

// Asks whether to remove a lock file and convert again. The box is shown without waiting and
// deletes itself when closed; the answer is handled in the function connected below.
void TForm_OSC::Offer_Lock_File_Removal(const Convert_Result& result, const std::string& message,
                                        const Conversion_Request& request) {
    auto* box =
        new QMessageBox(QMessageBox::Question, windowTitle(),
                        Shown_UTF8(message) + QStringLiteral("\n\n") + Remove_Lock_File_Text_,
                        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("Message_Box_Lock_File"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // No is the default, so Enter alone does not delete the file.
    box->setDefaultButton(QMessageBox::No);
    connect(box, &QMessageBox::finished, this,
            [this, table = result.Table_Path, lock = result.Lock_File,
             first_row = request.First_Row, last_row = request.Last_Row](int answer) {
                // Nothing is removed while another conversion runs.
                if (answer != QMessageBox::Yes || Converting()) {
                    return;
                }
                // Only while nothing but the lock file holds the table: a program may have
                // opened it meanwhile, and then the conversion says so again.
                if (platform::Why_File_Is_Held(table) == platform::File_Hold::Lock_File) {
                    const platform::Outcome removed = platform::Delete_File(lock);
                    // If the file cannot be removed, the conversion is not repeated, as it would
                    // meet the same lock.
                    if (!removed) {
                        Show_Message(this, windowTitle(),
                                     Cannot_Remove_Lock_File_Text_.arg(
                                         Shown_Path(lock), Shown_UTF8(removed.Reason())));
                        return;
                    }
                }
                // Uses the same rows as before, so a part picked in the plot is repeated as that
                // part.
                Start_Conversion(first_row, last_row);
            });
    // Modal to the window: its recording, format and folder stay those of the table asked about.
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

void TForm_OSC::Open_Written(bool folder) {
    std::string path = Written_Table_;
    if (folder) {
        // "/data/run1.csv" becomes "/data" where the separator is a slash. Without a separator
        // find_last_of gives npos, and the path stays whole.
        path = path.substr(0, path.find_last_of(platform::Path_Separator));
    }
    Open_With_Desktop(path);
}

void TForm_OSC::Open_With_Desktop(const std::string& path) {
    const platform::Outcome opened = platform::Shell_Open(path);
    if (opened) {
        return;
    }
    // A missing program gets a wording of its own, with the path and the file's extension; other
    // reasons are passed on as they come.
    if (opened.Reason() == platform::No_Program_Reason) {
        const auto dot = path.find_last_of('.');
        const auto separator = path.find_last_of(platform::Path_Separator);
        // A dot counts only after the last separator: "/a/t.csv" gives ".csv", while "/a.b/table"
        // has its dot in the folder and gives no extension.
        const bool typed =
            dot != std::string::npos && (separator == std::string::npos || dot > separator);
        Report(No_Program_Text_.arg(Shown_Path(path), Shown_Path(typed ? path.substr(dot) : ""))
                   .toStdString());
        return;
    }
    Report(path + ": " + opened.Reason());
}

void TForm_OSC::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Show_Whole_List_) {
        // Cleared at once, so later showings keep the size a person has chosen.
        Show_Whole_List_ = false;
        Grow_To_Whole_List(3);
    }
}

// Once laid out: as much taller as the channel list needs to show every row, where the screen
// has the room; measured again after each step, as the other controls may take a share.
void TForm_OSC::Grow_To_Whole_List(int steps) {
    // A zero timer runs once pending events are handled, when the layout has its real sizes. With
    // this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this, steps] {
        const int rows = CheckListBox_GEN_->count();
        // Takes the first row's height for all rows: 20 rows of 18 need 360, and a viewport of 300
        // is then short by 60.
        const int short_by =
            CheckListBox_GEN_->sizeHintForRow(0) * rows - CheckListBox_GEN_->viewport()->height();
        const QSize room = Screen_Room(*this);
        if (rows == 0 || short_by <= 0 || height() >= room.height()) {
            return;
        }
        resize(QSize(width(), height() + short_by).boundedTo(room));
        Keep_On_Screen(*this);
        // The count limits the repeats, so the window cannot go on growing if the list never gets
        // its full height.
        if (steps > 1) {
            Grow_To_Whole_List(steps - 1);
        }
    });
}

void TForm_OSC::closeEvent(QCloseEvent* event) {
    if (Worker_ != nullptr) {
        // Waits until the worker has ended and then handles its result here, so no job is left
        // when the settings are saved.
        Worker_->Cancel_And_Wait();
        Conversion_Ended();
    }
    // From now on Report shows its messages without a parent.
    Closing_ = true;
    // The designer's draft was never the main window's list: it goes with the designer.
    Form_CFG_->hide();
    Form_About_->hide();
    Close_Plot();  // its worker stops before the settings are saved
    // A size is remembered once a person has changed it: until then the file keeps its keys.
    if (size() != minimumSize() || State_.Settings.Window_Width > 0) {
        State_.Settings.Window_Width = width();
        State_.Settings.Window_Height = height();
    }
    // Errors on saving are reported one by one, but they do not keep the window open.
    for (const auto& error : Close_Converter(State_)) {
        Report(error);
    }
    event->accept();
}

// Looks at the first item only; dropEvent later sorts out what is not a local file. During a run
// nothing is accepted.
void TForm_OSC::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!Converting() && !urls.isEmpty() && urls.constFirst().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TForm_OSC::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    // One file opens as a single recording, several become a batch.
    if (!paths.isEmpty()) {
        Open_Recording_Files(paths);
        event->acceptProposedAction();
    }
}

// Makes the labels beside the check boxes act as part of them. click() is used instead of
// setChecked, so the box signals as for a real click; returning true ends the handling of the
// event. Labels disabled during a run do not react.
bool TForm_OSC::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label_GEN_Line_Number_ && Label_GEN_Line_Number_->isEnabled()) {
            CheckBox_GEN_Line_Number_->click();
            return true;
        }
        if (watched == Label_GEN_Launch_Excel_ && Label_GEN_Launch_Excel_->isEnabled()) {
            CheckBox_GEN_Launch_Excel_->click();
            return true;
        }
        if (watched == Label_GEN_Time_Column_ && Label_GEN_Time_Column_->isEnabled()) {
            CheckBox_GEN_Time_Column_->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace converter::ui
