/*
 * Shows the manager's state in a fixed-size window and carries the user's choices back into it. A
 * handler changes State_ through the view functions, and Place_View then writes the whole view
 * into the controls, with Placing_ set so that the signals this causes are ignored. Set and Return
 * take another path: Start_Job gives a worker its own copy of the suite, and Job_Ended brings the
 * slot's record and the result back. The controls must exist before texts are applied, and the
 * texts before the view is placed, because the language's charset decides how names are decoded.
 */
#include "manager/ui/TForm_GEN.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "Version.h"
#include "common/Count_Text.h"
#include "manager/core/Point_Return.h"
#include "manager/core/Slot_Operations.h"
#include "manager/core/Slot_Records.h"
#include "manager/view/App_Panel.h"
#include "platform/Code_Page.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Job_Thread.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Qt_Texts.h"
#include "ui_common/Shown_Text.h"
#include "ui_common/Window_Place.h"
#include "ui_common/Window_Role.h"

namespace manager::ui {

using namespace ui_common;

namespace {

constexpr int Page_Width = 661;
constexpr int Page_Height = 321;
constexpr int Button_Row_Height = 35;

// The parent owns the control and deletes it, so callers keep plain pointers. The position counts
// from the parent's corner, not the window's.
template <typename Control>
Control* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* Make_Label(QWidget* parent, const char* name, int left, int top, int width,
                   Qt::Alignment alignment) {
    auto* label = Make<QLabel>(parent, name, left, top, width, 22);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The box takes typed text as well as its items. NoInsert keeps Qt from adding what was typed to
// the list, which must go on showing just the items of the view.
QComboBox* Make_Box(QWidget* parent, const char* name, int left, int top, int width) {
    auto* box = Make<QComboBox>(parent, name, left, top, width, 22);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

}  // namespace

// Set or Return on the worker: its own copy of the suite, and what it was asked to do. The
// window touches neither the state nor the result until the worker has ended (its commands are
// off meanwhile); it then takes the slot's record back and the result whole.
struct Slot_Job {
    // Processes is a plain pointer, so the copy still uses the same process service as the
    // window's suite.
    Suite Suite_Copy;
    std::uint8_t Slot = 0;
    bool Return_To_Point = false;
    std::string Ver;  // what Set installs
    std::string Date;
    std::string Point;                      // where Return goes back to
    std::vector<App_History_Record> Files;  // and the files it puts back
    // Set's result is the common part; Return's has its counts and new point besides.
    Return_Result Result;

    void Run() {
        // What is thrown on the worker ends here as a problem in the result, so that Job_Ended can
        // report it like the others.
        try {
            if (Return_To_Point) {
                Result = manager::Return_To_Point(Suite_Copy, Slot, Point, Files);
            } else {
                // The cast assigns the common part alone: the count and the new point that belong
                // to Return keep their initial values.
                static_cast<Operation_Result&>(Result) =
                    manager::Set_Version(Suite_Copy, Slot, Ver, Date);
            }
        } catch (const std::exception& error) {
            Result.Problems.push_back(error.what());
        }
    }
};

// The order matters: the controls are built first because the texts are written into them, and the
// button row comes before the size is fixed because it adds 35 pixels, 356 in height instead of
// 321. When Show_Manager gives nothing, texts and row are left out, but the view is still placed.
TForm_GEN::TForm_GEN(Manager_State state, QWidget* parent)
    : QWidget(parent), State_(std::move(state)) {
    setObjectName(QStringLiteral("Form_GEN"));
    Report_As_Window(*this);
    // No is the default button, so pressing Enter at once does not agree to closing the
    // application.
    Confirm_Closing = [](QWidget* owner, const QString& question) {
        return QMessageBox::question(owner, owner->windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    // In the middle of the screen at its final size, the button row included.
    new Centre_At_First_Showing(*this);
    Build_Controls();
    const std::optional<Shown_Window> shown = Show_Manager(State_);
    if (shown) {
        Apply_Texts(shown->Texts);
        Build_App_Button_Row(shown->Buttons);
        if (!shown->Texts.Problem.empty()) {
            // The window shows no message for its language: the built-in texts tell enough.
            qWarning("%s: the built-in texts are shown", shown->Texts.Problem.c_str());
        }
    }
    setFixedSize(Page_Width, Page_Height + (Panel_App_Buttons_ != nullptr ? Button_Row_Height : 0));
    Let_Enter_Press_Buttons(*this);
    Place_View();
}

TForm_GEN::~TForm_GEN() {
    // The pointer is null when no job runs, and deleting null does nothing.
    delete Worker_;  // waits for Set or Return to end
    // The controls go after the state: what they signal while they go must not reach it.
    for (QObject* control : findChildren<QObject*>()) {
        QObject::disconnect(control, nullptr, this, nullptr);
    }
}

// Panel_APP and Panel_GEN cover the same rectangle; Place_View shows one and hides the other. The
// signals are connected here once, before any text or item is put in, so the handlers must
// withstand the signals that filling the controls sends.
void TForm_GEN::Build_Controls() {
    Panel_APP_ = Make<QWidget>(this, "Panel_APP", 0, 0, Page_Width, Page_Height);
    Panel_GEN_ = Make<QWidget>(this, "Panel_GEN", 0, 0, Page_Width, Page_Height);

    GroupBox_Application_ = Make<QGroupBox>(Panel_APP_, "GroupBox_Application", 10, 4, 641, 85);
    QWidget* group = GroupBox_Application_;
    const Qt::Alignment right = Qt::AlignRight;
    Label_App_Set_Ver_ = Make_Label(group, "Label_App_Set_Ver", 6, 22, 150, right);
    ComboBox_App_Set_Ver_ = Make_Box(group, "ComboBox_App_Set_Ver", 160, 22, 65);
    Label_App_Set_Date_ = Make_Label(group, "Label_App_Set_Date", 228, 22, 56, right);
    ComboBox_App_Set_Date_ = Make_Box(group, "ComboBox_App_Set_Date", 288, 22, 121);
    Button_App_Set_ = Make<QPushButton>(group, "Button_App_Set", 440, 20, 193, 25);
    Label_App_Curr_Ver_ = Make_Label(group, "Label_App_Curr_Ver", 6, 52, 150, right);
    Label_App_Curr_Ver_Data_ =
        Make_Label(group, "Label_App_Curr_Ver_Data", 160, 52, 65, Qt::AlignHCenter);
    Label_App_Curr_Date_ = Make_Label(group, "Label_App_Curr_Date", 228, 52, 56, right);
    Label_App_Curr_Date_Data_ =
        Make_Label(group, "Label_App_Curr_Date_Data", 288, 52, 121, Qt::AlignHCenter);
    Button_App_Run_ = Make<QPushButton>(group, "Button_App_Run", 440, 50, 193, 25);

    GroupBox_Recovery_ = Make<QGroupBox>(Panel_APP_, "GroupBox_Recovery", 8, 96, 645, 217);
    group = GroupBox_Recovery_;
    CheckListBox_Rec_ = Make<QListWidget>(group, "CheckListBox_Rec", 8, 20, 421, 189);
    ListBox_Rec_ = Make<QListWidget>(group, "ListBox_Rec", 440, 20, 193, 125);
    Label_Rec_ = Make<QLabel>(group, "Label_Rec", 440, 147, 193, 40);
    Label_Rec_->setAlignment(Qt::AlignCenter);
    Label_Rec_->setWordWrap(true);
    Button_Rec_Return_ = Make<QPushButton>(group, "Button_Rec_Return", 440, 189, 193, 22);
    Button_Rec_Return_->setEnabled(false);
    CheckListBox_Rec_->setCursor(Qt::PointingHandCursor);
    ListBox_Rec_->setCursor(Qt::PointingHandCursor);

    // The general page's buttons lead nowhere.
    const std::pair<const char*, const char*> general[] = {
        {"Button_Site", "Website"}, {"Button_Forum", "Forum"},     {"Button_Shop", "Shop"},
        {"Button_Video", "Video"},  {"Button_News", "Newsletter"}, {"Button_Manual", "User manual"},
    };
    // Six buttons, 34 pixels apart, stand at 12, 46, 80, 114, 148 and 182; the last ends at 207,
    // inside the page's 321.
    int top = 12;
    for (const auto& [name, caption] : general) {
        auto* button = Make<QPushButton>(Panel_GEN_, name, 530, top, 121, 25);
        button->setText(QString::fromLatin1(caption));
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        top += 34;
    }

    // textActivated reports an item the user picked, and editingFinished a typed text once Enter
    // is pressed or the focus leaves. Both lead to the same handler, which can therefore be called
    // again with a text it has already taken.
    connect(ComboBox_App_Set_Ver_, &QComboBox::textActivated, this,
            &TForm_GEN::ComboBox_App_Set_VerChange);
    connect(ComboBox_App_Set_Ver_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ComboBox_App_Set_VerChange(ComboBox_App_Set_Ver_->currentText()); });
    connect(ComboBox_App_Set_Date_, &QComboBox::textActivated, this,
            &TForm_GEN::ComboBox_App_Set_DateChange);
    connect(ComboBox_App_Set_Date_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ComboBox_App_Set_DateChange(ComboBox_App_Set_Date_->currentText()); });
    // As in the converter: Ctrl+Q ends, F1 says what the manager does.
    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("Action_Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    auto* about = new QAction(this);
    about->setObjectName(QStringLiteral("Action_About"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, [this] {
        auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), About_Text_,
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("Message_Box_About"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    });
    addActions({quit, about});
    connect(Button_App_Set_, &QPushButton::clicked, this, &TForm_GEN::Button_App_SetClick);
    connect(Button_App_Run_, &QPushButton::clicked, this, &TForm_GEN::Button_App_RunClick);
    // A click chooses the point, also the one chosen already (its files are listed again); so
    // does selecting a row with the keys (arrows, Space). Tabbing into the list makes its first
    // row current without selecting it: that chooses nothing.
    connect(ListBox_Rec_, &QListWidget::itemClicked, this, &TForm_GEN::ListBox_RecClick);
    connect(ListBox_Rec_, &QListWidget::itemSelectionChanged, this, [this] {
        const QListWidgetItem* current = ListBox_Rec_->currentItem();
        // With the mouse the selection changes while the button is still down, and itemClicked
        // follows on release. Passing over the change here keeps one click from choosing the point
        // twice.
        if (QApplication::mouseButtons() == Qt::NoButton && current != nullptr &&
            current->isSelected()) {
            ListBox_RecClick();
        }
    });
    connect(CheckListBox_Rec_, &QListWidget::itemChanged, this,
            &TForm_GEN::CheckListBox_RecClickCheck);
    connect(Button_Rec_Return_, &QPushButton::clicked, this, &TForm_GEN::Button_Rec_ReturnClick);
}

// Without buttons no panel is made and Panel_App_Buttons_ stays null, which the constructor and
// Set_Commands_Enabled test for. Each button has its slot number as its id in the group and as its
// index in App_Buttons_.
void TForm_GEN::Build_App_Button_Row(const std::vector<App_Button>& buttons) {
    if (buttons.empty()) {
        return;
    }
    Panel_App_Buttons_ =
        Make<QWidget>(this, "Panel_App_Buttons", 0, Page_Height, Page_Width, Button_Row_Height);
    App_Button_Group_ = new QButtonGroup(this);
    App_Button_Group_->setExclusive(true);
    for (const App_Button& shown : buttons) {
        const std::string name = "App_Button_" + std::to_string(shown.Slot);
        auto* button =
            Make<QPushButton>(Panel_App_Buttons_, name.c_str(), shown.Left, 5, shown.Width, 25);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(Data_Text(shown.Caption));
        button->setAccessibleName(button->text());
        App_Button_Group_->addButton(button, shown.Slot);
        App_Buttons_[shown.Slot] = button;
        // The lambda takes its own copy of the number, because the loop's variable is gone by the
        // time of a click.
        const std::uint8_t slot = shown.Slot;
        connect(button, &QPushButton::clicked, this, [this, slot] { App_Button_Click(slot); });
    }
    // A screen reader's "Toggle" only checks the button: it chooses the slot as a click does.
    connect(App_Button_Group_, &QButtonGroup::idToggled, this, [this](int slot, bool checked) {
        // The group also signals the button that comes up, which the test of checked drops.
        // Placing_ and the comparison with App_Select drop the signal that Place_View causes when
        // it presses the button of the slot already shown.
        if (checked && !Placing_ && slot != State_.App_Select) {
            App_Button_Click(static_cast<std::uint8_t>(slot));
        }
    });
}

void TForm_GEN::Apply_Texts(const MNG_Window_Texts& texts) {
    // This comes first: Language_Text decodes with Charset_, so every text set below depends on
    // it, as do the names that Place_View shows later.
    Charset_ = texts.Font_Charset;
    Use_Qt_Texts(QString::fromStdString(State_.LNG_Data.Name));
    QFont font;
    font.setFamilies(QStringList{Language_Text(texts.Font_Name)});
    font.setStyleHint(QFont::SansSerif);
    // The size is in pixels, like the fixed places of the controls, so the text keeps its
    // proportion to them.
    font.setPixelSize(13);
    font.setBold(texts.Font_Style.Bold);
    font.setItalic(texts.Font_Style.Italic);
    font.setUnderline(texts.Font_Style.Underline);
    font.setStrikeOut(texts.Font_Style.Strike_Out);
    // Size and colour stay as designed, whatever the settings say.
    setFont(font);

    using Field = std::string MNG_Window_Texts::*;
    // The tables pair a control with the member of the texts it shows. A further control needs
    // just a row here, and the loops below then set its text and its accessible name together.
    const std::pair<QLabel*, Field> labels[] = {
        {Label_App_Set_Ver_, &MNG_Window_Texts::Label_App_Set_Ver},
        {Label_App_Set_Date_, &MNG_Window_Texts::Label_App_Set_Date},
        {Label_App_Curr_Ver_, &MNG_Window_Texts::Label_App_Curr_Ver},
        {Label_App_Curr_Date_, &MNG_Window_Texts::Label_App_Curr_Date},
    };
    const std::pair<QPushButton*, Field> buttons[] = {
        {Button_App_Set_, &MNG_Window_Texts::Button_App_Set},
        {Button_App_Run_, &MNG_Window_Texts::Button_App_Run},
        {Button_Rec_Return_, &MNG_Window_Texts::Button_Rec_Return},
    };
    const std::pair<QGroupBox*, Field> groups[] = {
        {GroupBox_Application_, &MNG_Window_Texts::GroupBox_Application},
        {GroupBox_Recovery_, &MNG_Window_Texts::GroupBox_Recovery},
    };
    // Texts the window shows later.
    const std::pair<QString*, Field> kept[] = {
        {&Label_Rec_Name_, &MNG_Window_Texts::Label_Rec_Name},
        {&Waiting_Text_, &MNG_Window_Texts::Waiting},
        {&Close_Running_Text_, &MNG_Window_Texts::Close_Running},
        {&Set_Done_Text_, &MNG_Window_Texts::Set_Done},
        {&Return_Done_Text_, &MNG_Window_Texts::Return_Done},
    };
    Files_Forms_ = texts.Files;
    // arg puts the program's version in place of the lowest numbered marker in the text, such as
    // %1.
    About_Text_ = Language_Text(texts.About).arg(QString::fromLatin1(Project_Version));
    for (const auto& [label, field] : labels) {
        label->setText(Language_Text(texts.*field));
        label->setAccessibleName(label->text());
    }
    for (const auto& [button, field] : buttons) {
        button->setText(Language_Text(texts.*field));
        button->setAccessibleName(button->text());
    }
    for (const auto& [group, field] : groups) {
        group->setTitle(Language_Text(texts.*field));
        group->setAccessibleName(group->title());
    }
    for (const auto& [kept_text, field] : kept) {
        *kept_text = Language_Text(texts.*field);
    }
    // The boxes and lists have no caption of their own, so they borrow one for screen readers.
    // This must follow the loops above, which fill the labels and group titles read here.
    ComboBox_App_Set_Ver_->setAccessibleName(Label_App_Set_Ver_->text());
    ComboBox_App_Set_Date_->setAccessibleName(Label_App_Set_Date_->text());
    ListBox_Rec_->setAccessibleName(GroupBox_Recovery_->title());
    CheckListBox_Rec_->setAccessibleName(Language_Text(texts.CheckListBox_Rec_Name));
}

QString TForm_GEN::Language_Text(const std::string& bytes) const {
    return Shown_Text(bytes, Charset_);
}

// Names of files and folders may be UTF-8 or bytes of the language's code page.
QString TForm_GEN::Data_Text(const std::string& bytes) const {
    return Shown_UTF8(platform::Display_Text(bytes, platform::Code_Page_Of_Charset(Charset_)));
}

// The bytes of a box's text: those of the item it shows, else what was typed.
std::string TForm_GEN::Data_Bytes(const QString& text,
                                  const std::vector<std::string>& items) const {
    // Decoding for display cannot always be undone, so the typed or picked text is compared with
    // each item as shown and the item's original bytes are returned. If two items look alike, the
    // first one wins. A text that matches none is returned as UTF-8.
    for (const std::string& item : items) {
        if (Data_Text(item) == text) {
            return item;
        }
    }
    return To_UTF8(text);
}

// Writes State_.View into the controls and reads nothing back, so a handler must store the user's
// choice in the state before calling this. Placing_ stays true up to the last line, since changing
// boxes, buttons and list rows sends the same signals as a user's action.
void TForm_GEN::Place_View() {
    const App_Panel_View& view = State_.View;
    Placing_ = true;
    const std::string& title = State_.MNG_Title;
    // The title is a text of the language and the rest is data, and the two may be encoded
    // differently. With the title "Manager" and the caption "Manager - App", "Manager" is decoded
    // as language text and " - App" as data. A caption that does not begin with the title is
    // decoded as data throughout.
    if (view.Caption.compare(0, title.size(), title) == 0) {
        setWindowTitle(Language_Text(title) + Data_Text(view.Caption.substr(title.size())));
    } else {
        setWindowTitle(Data_Text(view.Caption));
    }
    Panel_APP_->setVisible(view.Panel_APP_Visible);
    Panel_GEN_->setVisible(!view.Panel_APP_Visible);
    // 0 means that no button is pressed, and a slot may have no button in the row.
    if (view.Pressed_Button != 0 && App_Buttons_[view.Pressed_Button] != nullptr) {
        App_Buttons_[view.Pressed_Button]->setChecked(true);
    }

    const auto fill = [this](QComboBox* box, const std::vector<std::string>& items,
                             const std::string& text) {
        box->clear();
        for (const std::string& item : items) {
            box->addItem(Data_Text(item));
        }
        // findText gives -1 for a text that is not among the items, and choosing index -1 empties
        // the edit field. The text is therefore written after the index, so that a typed value
        // stays visible.
        box->setCurrentIndex(box->findText(Data_Text(text), Qt::MatchExactly));
        box->setEditText(Data_Text(text));
    };
    fill(ComboBox_App_Set_Ver_, view.Ver_Items, view.Ver_Text);
    fill(ComboBox_App_Set_Date_, view.Date_Items, view.Date_Text);
    Button_App_Set_->setEnabled(view.App_Set_Enabled);
    Label_App_Curr_Ver_Data_->setText(Data_Text(view.Curr_Ver_Caption));
    Label_App_Curr_Date_Data_->setText(Data_Text(view.Curr_Date_Caption));
    // A screen reader reads the value with what it is: "Curren version 1.05".
    const auto read_with = [](QLabel* value, const QString& caption) {
        value->setAccessibleName(caption + QLatin1Char(' ') + value->text());
    };
    read_with(Label_App_Curr_Ver_Data_, Label_App_Curr_Ver_->text());
    read_with(Label_App_Curr_Date_Data_, Label_App_Curr_Date_->text());

    // Refilled only when the slot was shown anew: a point chosen in it stays chosen.
    if (view.Rec_Items_Filled != Rec_Items_Filled_) {
        Rec_Items_Filled_ = view.Rec_Items_Filled;
        ListBox_Rec_->clear();
        for (const std::string& item : view.Rec_Items) {
            ListBox_Rec_->addItem(Data_Text(item));
        }
        // No row is current after filling, so the list does not show a point as chosen before the
        // user picks one.
        ListBox_Rec_->setCurrentRow(-1);
    }
    Show_Rec_Line(Data_Text(view.Label_Rec_Caption));
    Label_Rec_->setToolTip(QString());
    read_with(Label_Rec_, Label_Rec_Name_);
    CheckListBox_Rec_->clear();
    // The rows must keep the order of Point_File_Items, because CheckListBox_RecClickCheck uses
    // the row as the index into it. Each item is in the list from its creation, so setting its
    // flags and check mark already sends itemChanged, which Placing_ holds off.
    for (const Check_Item& file : view.Point_File_Items) {
        auto* item = new QListWidgetItem(Data_Text(file.Text), CheckListBox_Rec_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(file.Checked ? Qt::Checked : Qt::Unchecked);
    }
    Button_Rec_Return_->setEnabled(view.Rec_Return_Enabled);
    Placing_ = false;
}

// All problems go into one message, a line for each; with none, no message appears.
void TForm_GEN::Report(const text::Problems& reports) {
    if (reports.empty()) {
        return;
    }
    QStringList lines;
    for (const text::Problem& report : reports) {
        lines << Data_Text(Worded(report, State_.Texts));
    }
    Show_Message(this, windowTitle(), lines.join(QLatin1Char('\n')));
}

// Enabling gives back only what the view allows: Set and Return stay off if their flags in
// State_.View are off. The view must therefore be up to date before this is called with true, as
// Job_Ended does.
void TForm_GEN::Set_Commands_Enabled(bool enabled) {
    GroupBox_Application_->setEnabled(enabled);
    Button_App_Set_->setEnabled(enabled && State_.View.App_Set_Enabled);
    CheckListBox_Rec_->setEnabled(enabled);
    ListBox_Rec_->setEnabled(enabled);
    Button_Rec_Return_->setEnabled(enabled && State_.View.Rec_Return_Enabled);
    Panel_GEN_->setEnabled(enabled);
    if (Panel_App_Buttons_ != nullptr) {
        Panel_App_Buttons_->setEnabled(enabled);
    }
}

void TForm_GEN::App_Button_Click(std::uint8_t slot) {
    if (Busy()) {
        return;
    }
    Show_App(State_, slot);
    Place_View();
}

// The text is turned back into the item's bytes before Select_Version sees it, since the suite's
// records hold bytes and not shown text. Place_View then rewrites both boxes from the view, so a
// choice of version can also change the date shown.
void TForm_GEN::ComboBox_App_Set_VerChange(const QString& text) {
    if (Placing_ || Busy()) {
        return;
    }
    State_.View.Ver_Text = Data_Bytes(text, State_.View.Ver_Items);
    Select_Version(State_);
    Place_View();
}

void TForm_GEN::ComboBox_App_Set_DateChange(const QString& text) {
    if (Placing_ || Busy()) {
        return;
    }
    State_.View.Date_Text = Data_Bytes(text, State_.View.Date_Items);
    Select_Date(State_);
    Place_View();
}

void TForm_GEN::Button_App_SetClick() {
    if (State_.View.App_Set_Enabled) {
        Start_Job(false);
    }
}

void TForm_GEN::Button_App_RunClick() {
    if (Busy()) {
        return;
    }
    Run_Result run;
    // An exception must not leave a handler called by Qt's event loop, so it becomes a message
    // that names the slot.
    try {
        run = Run_Application(State_, State_.App_Select);
    } catch (const std::exception& error) {
        Report({text::Problem("MNG_MSG_Failed",
                              {Slot_Label(State_, State_.App_Select), error.what()})});
        return;
    }
    if (!run.Problems.empty()) {
        Report(run.Problems);
    }
}

void TForm_GEN::ListBox_RecClick() {
    if (Placing_ || Busy()) {
        return;
    }
    // The row is the point's index in the view, as the list was filled in that order. The files
    // passed over are reported after Place_View, when the window already shows the chosen point.
    const text::Problems skipped = Select_Point(State_, ListBox_Rec_->currentRow());
    Place_View();
    Report(skipped);
}

void TForm_GEN::CheckListBox_RecClickCheck(QListWidgetItem* item) {
    if (Placing_ || Busy()) {
        return;
    }
    const int row = CheckListBox_Rec_->row(item);
    auto& files = State_.View.Point_File_Items;
    // The row is checked before use: an item that is not in the list gives -1, and the index must
    // lie within the view's files.
    if (row < 0 || static_cast<std::size_t>(row) >= files.size()) {
        return;
    }
    files[static_cast<std::size_t>(row)].Checked = item->checkState() == Qt::Checked;
    Check_Return(State_);
    // Only the button is refreshed. Place_View would clear the list and so delete the item whose
    // signal is being handled.
    Button_Rec_Return_->setEnabled(State_.View.Rec_Return_Enabled);
}

void TForm_GEN::Button_Rec_ReturnClick() {
    Start_Job(true);
}

// Starts Set or Return for the chosen slot, one job at a time; without a slot nothing happens. The
// question about closing comes before anything is changed, so refusing it leaves the window as it
// was. After that the commands go off, and the job is filled completely before the worker starts,
// because from then on the window must not touch it.
void TForm_GEN::Start_Job(bool return_to_point) {
    if (Busy() || State_.App_Select == 0) {
        return;
    }
    const std::string name = State_.App_Data[State_.App_Select].Name + ".exe";
    // The user is asked only when the application runs; otherwise the right side is not evaluated
    // and the job goes ahead.
    if (Application_Runs(State_, State_.App_Select) &&
        !Confirm_Closing(this, Close_Running_Text_.arg(Data_Text(name)))) {
        return;
    }
    Set_Commands_Enabled(false);
    Show_Rec_Line(Waiting_Text_.arg(Data_Text(name)));
    Label_Rec_->setAccessibleName(Label_Rec_->text());
    Job_ = std::make_shared<Slot_Job>();
    // Only the Suite part of the state is copied: the view stays with the window, so the chosen
    // version, date, point and files are handed over one by one below.
    Job_->Suite_Copy = State_;
    Job_->Slot = State_.App_Select;
    Job_->Return_To_Point = return_to_point;
    Job_->Ver = State_.View.Chosen_Ver;
    Job_->Date = State_.View.Chosen_Date;
    Job_->Point = Chosen_Point(State_);
    Job_->Files = Checked_Point_Files(State_);
    // Set and Return are not stopped half way: the files would be left between two states.
    Worker_ = new Job_Thread([job = Job_] { job->Run(); }, {}, this);
    // Connected before Start, so that even a job that ends at once is noticed.
    connect(Worker_, &Job_Thread::Finished, this, &TForm_GEN::Job_Ended);
    Worker_->Start();
}

// Brings the job's outcome into the state and the window. The slot's record is taken back first,
// because the view functions work from it; then the commands and the view follow, then the line on
// what changed, and the messages last. Operation_Finished is sent when all this is done.
void TForm_GEN::Job_Ended() {
    // deleteLater leaves the deletion to the event loop, as the worker's own signal may still be
    // in progress here.
    Worker_->deleteLater();
    Worker_ = nullptr;
    const std::shared_ptr<Slot_Job> job = std::move(Job_);
    // Taken back whether or not the job succeeded, since a job that failed part way may have
    // changed the record. The other slots keep what the window has.
    State_.App_Data[job->Slot] = job->Suite_Copy.App_Data[job->Slot];
    const Return_Result& result = job->Result;
    if (result.Done && job->Return_To_Point) {
        Show_Returned(State_);
    } else if (result.Done) {
        Show_Installed_Version(State_);
    }
    Set_Commands_Enabled(true);
    Place_View();
    // What changed, until the next choice in the window.
    QString done;
    if (!job->Return_To_Point && result.Done) {
        // The first marker takes the version and the second the date; the two-argument arg
        // replaces both in one pass, so a percent sign in the version is not taken for a marker.
        done = Set_Done_Text_.arg(Data_Text(job->Ver), Data_Text(job->Date));
    } else if (result.Returned > 0) {
        const std::string files =
            common::Count_Text(Files_Forms_, result.Returned, State_.LNG_Data.Name);
        done = Return_Done_Text_.arg(Language_Text(files), Data_Text(result.New_Point));
    }
    if (!done.isEmpty()) {
        // Place_View has just written its own caption and cleared the tooltip, so the line on what
        // changed has to come after it.
        Show_Rec_Line(done);
        Label_Rec_->setToolTip(done);
        Label_Rec_->setAccessibleName(done);
    }
    text::Problems reports = result.Problems;
    reports.insert(reports.end(), result.Notes.begin(), result.Notes.end());
    Report(reports);
    emit Operation_Finished();
}

// Shares the column between list and label by the height the text needs. With rows of 16 pixels, a
// short text gives top = max(20 + 48 + 8, 187 - 40) = 147, and the list is 125 high, as built. A
// text needing 120 pixels would start at 67, but the list's three rows hold it at 76: the label
// gets 111 and the list 54.
void TForm_GEN::Show_Rec_Line(const QString& text) {
    Label_Rec_->setText(text);
    // Between the list of points (which keeps three rows) and Return, at least as tall as
    // designed; the column's place and width are the label's own.
    constexpr int Least = 40;
    const int bottom = Button_Rec_Return_->y() - 2;
    const int width = Label_Rec_->width();
    const int list_top = ListBox_Rec_->y();
    const int needed = std::max(Least, Label_Rec_->heightForWidth(width));
    const int top =
        std::max(list_top + 3 * ListBox_Rec_->fontMetrics().lineSpacing() + 8, bottom - needed);
    Label_Rec_->setGeometry(Label_Rec_->x(), top, width, bottom - top);
    ListBox_Rec_->resize(width, top - 2 - list_top);
}

void TForm_GEN::closeEvent(QCloseEvent* event) {
    // The files of the slot are being changed: the window closes when that is done.
    if (Busy()) {
        // Ctrl+Q calls close and so ends here too: while a job runs, it is refused in the same way
        // and has to be repeated afterwards.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace manager::ui
