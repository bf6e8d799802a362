#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QWidget>

#include "manager/core/Suite_Start.h"
#include "manager/view/Manager_State.h"
#include "manager/view/Manager_Window.h"

class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace ui_common {
class Job_Thread;
}

namespace manager::ui {

struct Slot_Job;

// The manager's window: the application page of the selected slot, the general page, and the
// row of application buttons when more than one application is installed.
class TForm_GEN : public QWidget {
    Q_OBJECT

  public:
    // The state after Start_Manager with at least one installed application.
    explicit TForm_GEN(manager::Manager_State state, QWidget* parent = nullptr);
    ~TForm_GEN() override;

    // The state is the worker's while Set or Return runs; read it only when not Busy.
    const manager::Manager_State& State() const { return State_; }
    bool Busy() const { return Worker_ != nullptr; }

    // Asked before Set or Return closes the running application: true to go on. A question
    // whose default answer is No (Enter keeps the program running); tests put their own.
    std::function<bool(QWidget* parent, const QString& question)> Confirm_Closing;

  signals:
    // Set or Return ended and the view is placed again.
    void Operation_Finished();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend struct Slot_Job;

    void Build_Controls();
    void Build_App_Button_Row(const std::vector<manager::App_Button>& buttons);
    void Apply_Texts(const manager::MNG_Window_Texts& texts);
    void Place_View();
    void Report(const text::Problems& reports);
    void Set_Commands_Enabled(bool enabled);

    QString Language_Text(const std::string& bytes) const;
    QString Data_Text(const std::string& bytes) const;
    std::string Data_Bytes(const QString& text, const std::vector<std::string>& items) const;

    void App_Button_Click(std::uint8_t slot);
    void ComboBox_App_Set_VerChange(const QString& text);
    void ComboBox_App_Set_DateChange(const QString& text);
    void Button_App_SetClick();
    void Button_App_RunClick();
    void ListBox_RecClick();
    void CheckListBox_RecClickCheck(QListWidgetItem* item);
    void Button_Rec_ReturnClick();
    void Start_Job(bool return_to_point);
    void Job_Ended();

    manager::Manager_State State_;
    int Charset_ = 1;
    bool Placing_ = false;                // the window itself is filling the controls
    std::uint32_t Rec_Items_Filled_ = 0;  // the filling of ListBox_Rec shown

    std::shared_ptr<Slot_Job> Job_;
    ui_common::Job_Thread* Worker_ = nullptr;

    QWidget* Panel_APP_;
    QGroupBox* GroupBox_Application_;
    QLabel* Label_App_Set_Ver_;
    QComboBox* ComboBox_App_Set_Ver_;
    QLabel* Label_App_Set_Date_;
    QComboBox* ComboBox_App_Set_Date_;
    QPushButton* Button_App_Set_;
    QLabel* Label_App_Curr_Ver_;
    QLabel* Label_App_Curr_Ver_Data_;
    QLabel* Label_App_Curr_Date_;
    QLabel* Label_App_Curr_Date_Data_;
    QPushButton* Button_App_Run_;
    QGroupBox* GroupBox_Recovery_;
    QListWidget* CheckListBox_Rec_;
    QListWidget* ListBox_Rec_;
    QLabel* Label_Rec_;
    QString Label_Rec_Name_;
    QString Waiting_Text_ = QStringLiteral("Waiting for %1 to close...");
    QString Close_Running_Text_ = QStringLiteral("%1 is running and will be closed. Continue?");
    QString Set_Done_Text_;     // after Set, until the next choice
    QString Return_Done_Text_;  // after Return, likewise
    std::string Files_Forms_;   // a count of files, in the language's plural forms
    QString About_Text_;        // F1
    // Sets the line above Return; it wraps into the room it needs, which the list of points
    // above it gives up.
    void Show_Rec_Line(const QString& text);
    QPushButton* Button_Rec_Return_;

    QWidget* Panel_GEN_;
    QWidget* Panel_App_Buttons_ = nullptr;
    QButtonGroup* App_Button_Group_ = nullptr;
    std::array<QPushButton*, manager::Slot_Count> App_Buttons_{};
};

}  // namespace manager::ui
