/*
 * Lets a person put together a list of parameters in a draft and write it out as a configuration.
 * Opening the window copies the main window's list into Draft_; the buttons change that draft
 * through the Designer functions, and Show_List draws it again after each change. State_ is handed
 * to Create_CFG only when Create is pressed, so leaving the window by other means drops the draft.
 * FormActivate must run before texts are typed or shown, because it sets Charset_, which converts
 * them in both directions.
 */
#include "converter/ui/TForm_CFG.h"
#include "converter/core/language/Language_Texts.h"

#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "converter/view/Designer_Window.h"
#include "platform/File_Error.h"
#include "ui_common/Enter_Key.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

using namespace ui_common;

namespace {

const QSize Start_Size(377, 339);

// Returns the chosen path, or an empty text on cancel. The default suffix turns a typed "motor"
// into "motor.cfg". The dialog's own overwrite question is off because Button_CFG_CreateClick asks
// through Confirm_Replace, and a person would otherwise be asked twice.
QString Chooser_Save_Path(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QString(), folder, QStringLiteral("configuration files (*.cfg)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QPushButton* Make_Button(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in a field would click one of them.
    // This turns that off and leaves the key to Let_Enter_Press_Buttons.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The chosen item when the box still reads its text, else nothing and the typed text counts.
std::optional<std::size_t> Chosen_Item(const QComboBox& box) {
    // Editing the text of a chosen item leaves currentIndex where it was. With item 2 "Speed"
    // chosen and then changed to "Speed 2", the index is still 2 but the texts differ, so the
    // typed text wins.
    const int index = box.currentIndex();
    if (index >= 0 && box.itemText(index) == box.currentText()) {
        return static_cast<std::size_t>(index);
    }
    return std::nullopt;
}

}  // namespace

TForm_CFG::TForm_CFG(converter::Converter_State& state, QWidget* parent)
    : QDialog(parent), State_(state) {
    setObjectName(QStringLiteral("Form_CFG"));
    setModal(false);
    setFont(Window_Font());
    // The folder is copied into the chooser here, so the save dialog starts in the working folder
    // as it was when this window was built.
    const QString folder = Shown_Path(State_.Working_Folder);
    Choose_Config_Path = [folder](QWidget* owner) { return Chooser_Save_Path(owner, folder); };
    Confirm_Replace = [](QWidget* owner, const QString& question) {
        QMessageBox box(QMessageBox::Question, owner->windowTitle(), question,
                        QMessageBox::Yes | QMessageBox::No, owner);
        box.setObjectName(QStringLiteral("Message_Box_Replace_Config"));
        // No is the default, so a hasty Enter does not replace a configuration.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };

    Panel_CFG_ = new QWidget(this);
    Panel_CFG_->setObjectName(QStringLiteral("Panel_CFG"));
    Label_CFG_Name_ = new QLabel(Panel_CFG_);
    Label_CFG_Name_->setObjectName(QStringLiteral("Label_CFG_Name"));
    ComboBox_CFG_Name_ = new QComboBox(Panel_CFG_);
    ComboBox_CFG_Name_->setObjectName(QStringLiteral("ComboBox_CFG_Name"));
    ComboBox_CFG_Name_->setEditable(true);
    // Without NoInsert, Enter would append the typed text as a new item, and its index would point
    // past the items FormActivate took from the texts.
    ComboBox_CFG_Name_->setInsertPolicy(QComboBox::NoInsert);
    Label_CFG_Decimal_ = new QLabel(Panel_CFG_);
    Label_CFG_Decimal_->setObjectName(QStringLiteral("Label_CFG_Decimal"));
    UpDown_CFG_Decimal_ = new QSpinBox(Panel_CFG_);
    UpDown_CFG_Decimal_->setObjectName(QStringLiteral("UpDown_CFG_Decimal"));
    // The range also bounds the number of decimals that Button_CFG_AddClick hands to Designer_Add.
    UpDown_CFG_Decimal_->setRange(0, Max_Designer_Places);
    // The spin box creates its line edit itself; it is looked up only to give it a name of its
    // own.
    if (auto* edit = UpDown_CFG_Decimal_->findChild<QLineEdit*>()) {
        edit->setObjectName(QStringLiteral("Edit_CFG_Decimal"));
    }
    Label_CFG_Dim_ = new QLabel(Panel_CFG_);
    Label_CFG_Dim_->setObjectName(QStringLiteral("Label_CFG_Dim"));
    ComboBox_CFG_Dim_ = new QComboBox(Panel_CFG_);
    ComboBox_CFG_Dim_->setObjectName(QStringLiteral("ComboBox_CFG_Dim"));
    ComboBox_CFG_Dim_->setEditable(true);
    ComboBox_CFG_Dim_->setInsertPolicy(QComboBox::NoInsert);
    ListBox_CFG_ = new QListWidget(Panel_CFG_);
    ListBox_CFG_->setObjectName(QStringLiteral("ListBox_CFG"));
    Button_CFG_Start_ = Make_Button("Button_CFG_Start", Panel_CFG_);
    Button_CFG_Del_ = Make_Button("Button_CFG_Del", Panel_CFG_);
    Button_CFG_New_ = Make_Button("Button_CFG_New", Panel_CFG_);
    Button_CFG_Add_ = Make_Button("Button_CFG_Add", Panel_CFG_);
    Button_CFG_Create_ = Make_Button("Button_CFG_Create", Panel_CFG_);
    Label_CFG_Name_->setBuddy(ComboBox_CFG_Name_);
    Label_CFG_Decimal_->setBuddy(UpDown_CFG_Decimal_);
    Label_CFG_Dim_->setBuddy(ComboBox_CFG_Dim_);

    // The list takes what the fields and buttons leave of the window's height.
    ListBox_CFG_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    ListBox_CFG_->setMinimumHeight(80);

    auto* fields = new QGridLayout;
    fields->addWidget(Label_CFG_Decimal_, 0, 0);
    fields->addWidget(UpDown_CFG_Decimal_, 0, 1);
    fields->addWidget(Label_CFG_Dim_, 1, 0);
    fields->addWidget(ComboBox_CFG_Dim_, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Button_CFG_Start_, 0, 0);
    buttons->addWidget(Button_CFG_Del_, 0, 1);
    buttons->addWidget(Button_CFG_New_, 1, 0);
    buttons->addWidget(Button_CFG_Add_, 1, 1);
    buttons->addWidget(Button_CFG_Create_, 2, 0, 1, 2);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);
    auto* panel = new QVBoxLayout(Panel_CFG_);
    panel->addWidget(Label_CFG_Name_);
    panel->addWidget(ComboBox_CFG_Name_);
    panel->addLayout(fields);
    panel->addWidget(ListBox_CFG_, 1);
    panel->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel_CFG_);

    connect(Button_CFG_Start_, &QPushButton::clicked, this, &TForm_CFG::Button_CFG_StartClick);
    connect(Button_CFG_Del_, &QPushButton::clicked, this, &TForm_CFG::Button_CFG_DelClick);
    connect(Button_CFG_New_, &QPushButton::clicked, this, &TForm_CFG::Button_CFG_NewClick);
    connect(Button_CFG_Add_, &QPushButton::clicked, this, &TForm_CFG::Button_CFG_AddClick);
    connect(Button_CFG_Create_, &QPushButton::clicked, this, &TForm_CFG::Button_CFG_CreateClick);
    Let_Enter_Press_Buttons(*this);
}

void TForm_CFG::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. The draft must survive that, so only a show from the program takes a new copy.
    if (!event->spontaneous()) {
        // Opened: a fresh copy of the main window's list.
        Draft_ = Designer_Open(State_);
        FormActivate();
    }
    QDialog::showEvent(event);
}

// Every activation, also a return from the main window, takes the texts of the current
// language and empties the view.
bool TForm_CFG::event(QEvent* event) {
    // On opening, showEvent has already run FormActivate and the activation runs it once more.
    // That does no harm, as FormActivate leaves Draft_ alone.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        FormActivate();
    }
    return QDialog::event(event);
}

// Fetches the texts first and changes widgets only when that worked: after a File_Error the window
// keeps its former texts, items and view.
void TForm_CFG::FormActivate() {
    Designer_Texts texts;
    try {
        texts = Designer_FormActivate(State_);
    } catch (const platform::File_Error& error) {
        Report(Shown_UTF8(error.what()));
        return;
    }
    // This comes before the first use of shown, which reads Charset_ at each call. Typed_Text
    // later uses the same value to turn typed names back.
    Charset_ = texts.Language_Charset;
    auto shown = [&](const std::string& text) { return Shown_Text(text, Charset_); };
    setWindowTitle(shown(texts.Caption));
    Label_CFG_Name_->setText(shown(texts.Label_CFG_Name));
    Label_CFG_Decimal_->setText(shown(texts.Label_CFG_Decimal));
    Label_CFG_Dim_->setText(shown(texts.Label_CFG_Dim));
    Button_CFG_Start_->setText(shown(texts.Button_CFG_Start));
    Button_CFG_Del_->setText(shown(texts.Button_CFG_Del));
    Button_CFG_New_->setText(shown(texts.Button_CFG_New));
    Button_CFG_Add_->setText(shown(texts.Button_CFG_Add));
    Button_CFG_Create_->setText(shown(texts.Button_CFG_Create));
    // Kept until Create needs it; its place marker is then filled with the path of the existing
    // configuration.
    Replace_Config_Text_ = shown(texts.Replace_Config);
    // The items must stay in the order of texts.Name_Items and texts.Dim_Items, because
    // Designer_Add receives their index and not only their text.
    ComboBox_CFG_Name_->clear();
    for (const auto& item : texts.Name_Items) {
        ComboBox_CFG_Name_->addItem(shown(item));
    }
    ComboBox_CFG_Dim_->clear();
    for (const auto& item : texts.Dim_Items) {
        ComboBox_CFG_Dim_->addItem(shown(item));
    }
    ComboBox_CFG_Name_->setAccessibleName(Label_CFG_Name_->text());
    UpDown_CFG_Decimal_->setAccessibleName(Label_CFG_Decimal_->text());
    ComboBox_CFG_Dim_->setAccessibleName(Label_CFG_Dim_->text());
    ListBox_CFG_->setAccessibleName(windowTitle());
    for (QWidget* widget :
         {static_cast<QWidget*>(Label_CFG_Name_), static_cast<QWidget*>(Label_CFG_Decimal_),
          static_cast<QWidget*>(Label_CFG_Dim_)}) {
        widget->setAccessibleName(static_cast<QLabel*>(widget)->text());
    }
    for (QPushButton* button : {Button_CFG_Start_, Button_CFG_Del_, Button_CFG_New_,
                                Button_CFG_Add_, Button_CFG_Create_}) {
        button->setAccessibleName(button->text());
    }
    // Each activation empties the view, not the draft's list.
    Clear_View();
    Fit();
}

// Called after the texts change, since another language can need more room; the fixed size is
// computed anew each time.
void TForm_CFG::Fit() {
    setFixedSize(Fitted_Size(*this, Start_Size));
}

// Empties the list on screen and the fields. The Delete button follows the draft, not the view, so
// it can be enabled while the list looks empty; the next Show_List brings the lines back.
void TForm_CFG::Clear_View() {
    ListBox_CFG_->clear();
    Button_CFG_NewClick();
    Button_CFG_Del_->setEnabled(Designer_Can_Delete(Draft_));
}

// Replaces the draft's list by way of Designer_Start, then draws it and empties the fields for the
// next entry.
void TForm_CFG::Button_CFG_StartClick() {
    Designer_Start(Draft_);
    Show_List();
    Button_CFG_NewClick();
}

// Index -1 makes Chosen_Item return nothing, and the empty edit text removes what was typed. The
// number of decimals stays as it is, ready for the next parameter.
void TForm_CFG::Button_CFG_NewClick() {
    ComboBox_CFG_Name_->setCurrentIndex(-1);
    ComboBox_CFG_Name_->setEditText(QString());
    ComboBox_CFG_Dim_->setCurrentIndex(-1);
    ComboBox_CFG_Dim_->setEditText(QString());
}

void TForm_CFG::Button_CFG_AddClick() {
    // Both forms of each field go along: the item's index if its text is unchanged, and the text
    // itself for when there is no index.
    Designer_Add(
        Draft_, Chosen_Item(*ComboBox_CFG_Name_),
        Typed_Text(ComboBox_CFG_Name_->currentText(), Charset_), Chosen_Item(*ComboBox_CFG_Dim_),
        Typed_Text(ComboBox_CFG_Dim_->currentText(), Charset_), UpDown_CFG_Decimal_->value());
    Show_List();
    // What was added shows, also at the end of a long list.
    if (ListBox_CFG_->count() > 0) {
        ListBox_CFG_->setCurrentRow(ListBox_CFG_->count() - 1);
        ListBox_CFG_->scrollToItem(ListBox_CFG_->currentItem());
    }
}

void TForm_CFG::Button_CFG_DelClick() {
    Designer_Del(Draft_);
    Show_List();
}

// Draws the draft from scratch. If reading the lines fails, the error is reported and the list
// stays empty, while the draft keeps its records.
void TForm_CFG::Show_List() {
    ListBox_CFG_->clear();
    std::vector<std::string> lines;
    try {
        lines = Show_CFG_List(State_, Draft_);
    } catch (const platform::File_Error& error) {
        Report(Shown_UTF8(error.what()));
    }
    // Each line ends with its decimals as a table cell shows them: "0", "0.0", "0.00" ...
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A Prec of 2 gives "0" + "." + "00", so "0.00"; a Prec of 0 leaves "0" without a point.
        // The index test keeps lines beyond the records from reading past their end.
        QString places = QStringLiteral("0");
        if (i < Draft_.Records.size() && Draft_.Records[i].Prec > 0) {
            places += QLatin1Char('.') + QString(Draft_.Records[i].Prec, QLatin1Char('0'));
        }
        ListBox_CFG_->addItem(Shown_Text(lines[i], Charset_) + QStringLiteral("  \u00B7  ") +
                              places);
    }
    Button_CFG_Del_->setEnabled(Designer_Can_Delete(Draft_));
}

// Without a parameter there is nothing to write; without a name, nothing is written. Either way
// the designer closes and its draft is dropped.
void TForm_CFG::Button_CFG_CreateClick() {
    // An empty path stands for both an empty draft and a cancelled dialog, and each step below
    // tests it again.
    QString path = Designer_Can_Delete(Draft_) ? Choose_Config_Path(this) : QString();
    if (!path.isEmpty()) {
        // Asked before Create_CFG, as this is the only question about replacing a configuration.
        const std::string existing = Existing_Config_For(State_, Path_Text(path));
        if (!existing.empty() &&
            !Confirm_Replace(this, Replace_Config_Text_.arg(Shown_Path(existing)))) {
            return;  // the designer stays open with its list
        }
    }
    if (!path.isEmpty()) {
        try {
            Create_CFG(State_, Draft_, Path_Text(path));
        } catch (const platform::File_Error& error) {
            Report(Shown_UTF8(error.what()));
        } catch (const text::Problem_Error& error) {
            Report(Shown_UTF8(Worded_UTF8(State_, error.What())));
        }
    }
    // The window is hidden, not destroyed; the next showing takes a new draft from State_.
    hide();
    if (!path.isEmpty()) {
        emit Configuration_Changed();
    }
}

// The message belongs to the parent window but carries this window's title.
void TForm_CFG::Report(const QString& text) {
    Show_Message(parentWidget(), windowTitle(), text);
}

}  // namespace converter::ui
