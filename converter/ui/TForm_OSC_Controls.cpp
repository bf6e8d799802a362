// The main window's controls and menus, made once; TForm_OSC.cpp wires them.
#include "converter/ui/TForm_OSC.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "converter/core/settings/Settings_File.h"
#include "converter/ui/TForm_About.h"
#include "converter/ui/TForm_CFG.h"
#include "ui_common/Named_Widget.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

using namespace ui_common;

// Works in four stages whose order matters: widgets are made and given their fixed properties, the
// layouts arrange them, the scroll area takes the finished panel, and the signals are connected
// last. Connecting last keeps changes made during setup from reaching State_ or the handlers. No
// label or button gets its text here, so the controls stay blank until texts are set on them.
void TForm_OSC::Build_Controls() {
    Panel_GEN_ = Make<QWidget>("Panel_GEN", this);
    Label_GEN_File_Name_ = Make<QLabel>("Label_GEN_File_Name", Panel_GEN_);
    Edit_GEN_File_Name_ = Make<QLineEdit>("Edit_GEN_File_Name", Panel_GEN_);
    Edit_GEN_File_Name_->setReadOnly(true);
    // A buddy receives the focus when the label's mnemonic key is pressed, which works only if the
    // label's text marks a letter with an ampersand.
    Label_GEN_File_Name_->setBuddy(Edit_GEN_File_Name_);
    CheckBox_GEN_Line_Number_ = Make<QCheckBox>("CheckBox_GEN_Line_Number", Panel_GEN_);
    Label_GEN_Line_Number_ = Make<QLabel>("Label_GEN_Line_Number", Panel_GEN_);
    // Created in reading order, which Tab follows.
    CheckBox_GEN_Time_Column_ = Make<QCheckBox>("CheckBox_GEN_Time_Column", Panel_GEN_);
    Label_GEN_Time_Column_ = Make<QLabel>("Label_GEN_Time_Column", Panel_GEN_);
    CheckBox_GEN_Launch_Excel_ = Make<QCheckBox>("CheckBox_GEN_Launch_Excel", Panel_GEN_);
    Label_GEN_Launch_Excel_ = Make<QLabel>("Label_GEN_Launch_Excel", Panel_GEN_);
    // A QLabel has no clicked signal, so the events of these three labels pass through this
    // window's eventFilter before the labels see them. Each label stands beside a check box that
    // is created without text of its own.
    for (QLabel* label :
         {Label_GEN_Line_Number_, Label_GEN_Launch_Excel_, Label_GEN_Time_Column_}) {
        label->installEventFilter(this);
        label->setWordWrap(false);
    }
    Label_GEN_Table_Format_ = Make<QLabel>("Label_GEN_Table_Format", Panel_GEN_);
    ComboBox_GEN_Table_Format_ = Make<QComboBox>("ComboBox_GEN_Table_Format", Panel_GEN_);
    // Items in the order of converter::Table_Type.
    for (const auto format : {Table_Type::Csv, Table_Type::Xlsx}) {
        ComboBox_GEN_Table_Format_->addItem(Shown_UTF8(std::string(Table_Extension(format))));
    }
    Label_GEN_Table_Format_->setBuddy(ComboBox_GEN_Table_Format_);
    Label_GEN_Output_Folder_ = Make<QLabel>("Label_GEN_Output_Folder", Panel_GEN_);
    Edit_GEN_Output_Folder_ = Make<QLineEdit>("Edit_GEN_Output_Folder", Panel_GEN_);
    Edit_GEN_Output_Folder_->setReadOnly(true);
    Label_GEN_Output_Folder_->setBuddy(Edit_GEN_Output_Folder_);
    Button_GEN_Output_Choose_ = Make_Button("Button_GEN_Output_Choose", Panel_GEN_);
    Button_GEN_Output_Beside_ = Make_Button("Button_GEN_Output_Beside", Panel_GEN_);
    CheckListBox_GEN_ = Make<QListWidget>("CheckListBox_GEN", Panel_GEN_);
    // Ignored drops the list's own height hint, so its height comes from the layout's spare room,
    // with the minimum set next as the floor. With a line spacing of 16 and a frame width of 1,
    // that floor is 3 * (16 + 4) + 2 * 1 = 62 pixels.
    CheckListBox_GEN_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Three rows at least: on a short screen the list gives up its room before any other.
    CheckListBox_GEN_->setMinimumHeight(3 * (CheckListBox_GEN_->fontMetrics().lineSpacing() + 4) +
                                        2 * CheckListBox_GEN_->frameWidth());
    Button_GEN_Deselect_All_ = Make_Button("Button_GEN_Deselect_All", Panel_GEN_);
    Button_GEN_Select_All_ = Make_Button("Button_GEN_Select_All", Panel_GEN_);
    Label_GEN_Config_ = Make<QLabel>("Label_GEN_Config", Panel_GEN_);
    ComboBox_GEN_Config_ = Make<QComboBox>("ComboBox_GEN_Config", Panel_GEN_);
    ComboBox_GEN_Config_->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to its list. The
    // text still reaches ComboBox_GENChange through currentTextChanged.
    ComboBox_GEN_Config_->setInsertPolicy(QComboBox::NoInsert);
    Label_GEN_Config_->setBuddy(ComboBox_GEN_Config_);
    Gauge_GEN_ = Make<QProgressBar>("Gauge_GEN", Panel_GEN_);
    Gauge_GEN_->setTextVisible(true);
    Gauge_GEN_->setFormat(QStringLiteral("%p%"));
    // The bar's text is a percentage of this range: with 1000 steps, a value of 250 reads 25%.
    // QProgressBar counts in int while Show_Progress takes a qint64 position, so positions have to
    // be scaled to these steps.
    Gauge_GEN_->setRange(0, Gauge_Steps);
    // The hidden gauge keeps its space in the layout, so the controls below it do not jump when it
    // appears or goes.
    QSizePolicy keep_place = Gauge_GEN_->sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    Gauge_GEN_->setSizePolicy(keep_place);
    Gauge_GEN_->hide();
    Button_GEN_Convert_ = Make_Button("Button_GEN_Convert", Panel_GEN_);
    Button_GEN_Plot_ = Make_Button("Button_GEN_Plot", Panel_GEN_);
    // What the last conversion did, with the table at hand; shown only while it says something,
    // so no empty band stands under Convert.
    Panel_GEN_Status_ = Make<QWidget>("Panel_GEN_Status", Panel_GEN_);
    Label_GEN_Status_ = Make<QLabel>("Label_GEN_Status", Panel_GEN_Status_);
    Label_GEN_Status_->setWordWrap(true);
    Label_GEN_Status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines is held even for a short message, so a longer one that wraps does not
    // change the panel's height until it passes three lines. At a line spacing of 16 this is 48
    // pixels.
    Label_GEN_Status_->setMinimumHeight(Label_GEN_Status_->fontMetrics().lineSpacing() * 3);
    Label_GEN_Status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button_GEN_Open_Table_ = Make_Button("Button_GEN_Open_Table", Panel_GEN_Status_);
    Button_GEN_Open_Folder_ = Make_Button("Button_GEN_Open_Folder", Panel_GEN_Status_);
    auto* status_layout = new QVBoxLayout(Panel_GEN_Status_);
    status_layout->setContentsMargins(0, 0, 0, 0);
    status_layout->addWidget(Label_GEN_Status_);
    // Made without a parent on purpose: addLayout below hands the row to status_layout, which then
    // owns it.
    auto* open_row = new QHBoxLayout;
    open_row->addWidget(Button_GEN_Open_Table_);
    open_row->addWidget(Button_GEN_Open_Folder_);
    status_layout->addLayout(open_row);
    // Visibility has two levels here: a button appears only when both it and its panel are shown.
    // Showing the panel alone therefore leaves these two hidden, since they were hidden
    // explicitly.
    Button_GEN_Open_Table_->hide();
    Button_GEN_Open_Folder_->hide();
    Panel_GEN_Status_->hide();
    Label_GEN_Batch_ = Make<QLabel>("Label_GEN_Batch", Panel_GEN_);
    ListBox_GEN_Batch_ = Make<QListWidget>("ListBox_GEN_Batch", Panel_GEN_);
    Label_GEN_Batch_->setBuddy(ListBox_GEN_Batch_);
    ListBox_GEN_Batch_->setWordWrap(true);
    // Three lines at least; it grows with the window, and a short screen keeps it short.
    ListBox_GEN_Batch_->setMinimumHeight(Label_GEN_Status_->fontMetrics().lineSpacing() * 3);
    Label_GEN_Batch_->hide();
    ListBox_GEN_Batch_->hide();
    // While the status panel is visible, a hidden button still takes up its space and the other
    // one keeps its position. The panel itself has no such policy, so hiding it frees the whole
    // area.
    for (QWidget* kept :
         std::initializer_list<QWidget*>{Button_GEN_Open_Table_, Button_GEN_Open_Folder_}) {
        QSizePolicy policy = kept->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        kept->setSizePolicy(policy);
    }
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which a plain braced list could not deduce a common type.
    for (QWidget* pointed : std::initializer_list<QWidget*>{
             CheckBox_GEN_Line_Number_, Label_GEN_Line_Number_, CheckBox_GEN_Launch_Excel_,
             Label_GEN_Launch_Excel_, Button_GEN_Deselect_All_, Button_GEN_Select_All_,
             Button_GEN_Convert_, Button_GEN_Plot_, ComboBox_GEN_Config_, Button_GEN_Open_Table_,
             Button_GEN_Open_Folder_, CheckBox_GEN_Time_Column_, Label_GEN_Time_Column_,
             Button_GEN_Output_Choose_, Button_GEN_Output_Beside_}) {
        pointed->setCursor(Qt::PointingHandCursor);
    }

    // The order of the calls is the order on screen, from top to bottom. Only the channel list and
    // the batch list have a stretch factor, so they share the spare height; while the batch list
    // is hidden it takes none.
    auto* layout = new QVBoxLayout(Panel_GEN_);
    layout->addWidget(Label_GEN_File_Name_);
    layout->addWidget(Edit_GEN_File_Name_);
    // Each box keeps its natural width and its label takes the rest of the row. The rows follow
    // the order in which the boxes were created, so Tab and the eye move alike; a new row should
    // keep both orders the same.
    for (auto [box, label] : {std::pair{CheckBox_GEN_Line_Number_, Label_GEN_Line_Number_},
                              std::pair{CheckBox_GEN_Time_Column_, Label_GEN_Time_Column_},
                              std::pair{CheckBox_GEN_Launch_Excel_, Label_GEN_Launch_Excel_}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(label, 1);
        layout->addLayout(row);
    }
    auto* format_row = new QHBoxLayout;
    format_row->addWidget(Label_GEN_Table_Format_);
    format_row->addWidget(ComboBox_GEN_Table_Format_, 1);
    layout->addLayout(format_row);
    layout->addWidget(Label_GEN_Output_Folder_);
    layout->addWidget(Edit_GEN_Output_Folder_);
    auto* output_row = new QHBoxLayout;
    output_row->addWidget(Button_GEN_Output_Choose_);
    output_row->addWidget(Button_GEN_Output_Beside_);
    layout->addLayout(output_row);
    layout->addWidget(CheckListBox_GEN_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_GEN_Deselect_All_);
    buttons->addWidget(Button_GEN_Select_All_);
    layout->addLayout(buttons);
    layout->addWidget(Label_GEN_Config_);
    layout->addWidget(ComboBox_GEN_Config_);
    layout->addWidget(Gauge_GEN_);
    auto* convert_row = new QHBoxLayout;
    convert_row->addWidget(Button_GEN_Convert_, 1);
    convert_row->addWidget(Button_GEN_Plot_);
    layout->addLayout(convert_row);
    layout->addWidget(Panel_GEN_Status_);
    layout->addWidget(Label_GEN_Batch_);
    layout->addWidget(ListBox_GEN_Batch_, 1);
    // On a screen too short for every control (a laptop at 125 %), the controls scroll rather
    // than being drawn over each other.
    auto* scroller = Make<QScrollArea>("Scroll_GEN", this);
    scroller->setFrameShape(QFrame::NoFrame);
    // The panel follows the viewport's size, which lets the stretch factors above work. Scrolling
    // starts only when the viewport becomes smaller than the panel's minimum size.
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control, scrolling to each
    // The scroll area takes ownership of the panel, replacing the window as its parent. The
    // panel's layout has to be installed before this call.
    scroller->setWidget(Panel_GEN_);
    setCentralWidget(scroller);

    // toggled also fires when code changes the box, not just on a click, so setting a box from the
    // settings writes the same value back to State_.
    connect(CheckBox_GEN_Line_Number_, &QCheckBox::toggled, this,
            [this](bool checked) { State_.Settings.Line_Number = checked; });
    connect(CheckBox_GEN_Launch_Excel_, &QCheckBox::toggled, this,
            [this](bool checked) { State_.Settings.Launch_Excel = checked; });
    connect(CheckBox_GEN_Time_Column_, &QCheckBox::toggled, this,
            [this](bool checked) { State_.Settings.Time_Column = checked; });
    connect(Button_GEN_Output_Choose_, &QPushButton::clicked, this,
            &TForm_OSC::Choose_Output_Folder);
    connect(Button_GEN_Output_Beside_, &QPushButton::clicked, this, [this] {
        State_.Settings.Output_Folder.clear();
        // The folder field is not bound to State_, so it has to be refreshed after the setting is
        // cleared.
        Show_Output_Folder();
    });
    // A row carries the path of its table in Qt::UserRole. A row without one yields an empty
    // string, and activating it does nothing.
    connect(ListBox_GEN_Batch_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString table = item->data(Qt::UserRole).toString();
        if (!table.isEmpty()) {
            Open_With_Desktop(Path_Text(table));
        }
    });
    // The index is cast straight to Table_Type, so the items must keep the enum's order and
    // values. Connected only after the items exist: adding the first one makes it current and
    // emits this signal, which would overwrite the stored format.
    connect(ComboBox_GEN_Table_Format_, &QComboBox::currentIndexChanged, this,
            [this](int index) { State_.Settings.Table_Format = static_cast<Table_Type>(index); });
    // itemChanged reports any change to an item's data, including those made by code, so filling
    // or relabelling the list also calls the handler unless signals are blocked.
    connect(CheckListBox_GEN_, &QListWidget::itemChanged, this,
            &TForm_OSC::CheckListBox_GENClickCheck);
    connect(Button_GEN_Deselect_All_, &QPushButton::clicked, this, [this] { Set_All(false); });
    connect(Button_GEN_Select_All_, &QPushButton::clicked, this, [this] { Set_All(true); });
    connect(ComboBox_GEN_Config_, &QComboBox::currentTextChanged, this,
            &TForm_OSC::ComboBox_GENChange);
    connect(Button_GEN_Convert_, &QPushButton::clicked, this, &TForm_OSC::Convert);
    connect(Button_GEN_Plot_, &QPushButton::clicked, this, &TForm_OSC::Show_Plot);
    connect(Button_GEN_Open_Table_, &QPushButton::clicked, this, [this] { Open_Written(false); });
    connect(Button_GEN_Open_Folder_, &QPushButton::clicked, this, [this] { Open_Written(true); });
}

// Actions start with empty texts and are told apart by their object names until texts are set. The
// View and Language menus get no entries here.
void TForm_OSC::Build_Menus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    Menu_File_ = Make<QMenu>("Menu_File", bar);
    Open_ = Menu_File_->addAction(QString());
    Open_->setObjectName(QStringLiteral("Open"));
    Exit_ = Menu_File_->addAction(QString());
    Exit_->setObjectName(QStringLiteral("Exit"));
    Menu_View_ = Make<QMenu>("Menu_View", bar);
    Menu_Tools_ = Make<QMenu>("Menu_Tools", bar);
    Conver_ = Menu_Tools_->addAction(QString());
    Conver_->setObjectName(QStringLiteral("Conver"));
    Config_ = Menu_Tools_->addAction(QString());
    Config_->setObjectName(QStringLiteral("Config"));
    Plot_ = Menu_Tools_->addAction(QString());
    Plot_->setObjectName(QStringLiteral("Plot"));
    Plot_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Menu_Language_ = Make<QMenu>("Menu_Language", bar);
    // Having the bar as parent does not put a menu on it; these calls do, and their order is the
    // order from left to right.
    bar->addMenu(Menu_File_);
    bar->addMenu(Menu_View_);
    bar->addMenu(Menu_Tools_);
    bar->addMenu(Menu_Language_);
    // An action placed directly on the bar, not a menu, so choosing it triggers it at once.
    Menu_About_ = bar->addAction(QString());
    Menu_About_->setObjectName(QStringLiteral("Menu_About"));
    for (QMenu* menu : {Menu_File_, Menu_View_, Menu_Tools_, Menu_Language_}) {
        menu->setFont(Window_Font());
    }

    Open_->setShortcut(QKeySequence::Open);
    // Both keys work; the menu displays the first of the list.
    Exit_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});
    Menu_About_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Open_, &QAction::triggered, this, &TForm_OSC::Menu_OpenClick);
    // Going through close() sends the window a close event, so Exit takes the same path through
    // closeEvent as the title bar's button.
    connect(Exit_, &QAction::triggered, this, &QWidget::close);
    // The flag is checked at the moment of the trigger. Start_Conversion runs with its defaults,
    // first row 1 and last row 0, which means the whole recording.
    connect(Conver_, &QAction::triggered, this, [this] {
        if (Convert_Enabled_) {
            Start_Conversion();
        }
    });
    // Form_CFG_ is read when the action fires, not when it is connected, so the form may be
    // created after this method but must exist before the first use. show() does nothing for a
    // form already open, hence raise() and activateWindow() to bring it forward.
    connect(Config_, &QAction::triggered, this, [this] {
        Form_CFG_->show();
        Form_CFG_->raise();
        Form_CFG_->activateWindow();
    });
    connect(Plot_, &QAction::triggered, this, &TForm_OSC::Show_Plot);
    connect(Menu_About_, &QAction::triggered, this, [this] {
        Form_About_->show();
        Form_About_->raise();
    });
}

}  // namespace converter::ui
