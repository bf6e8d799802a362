#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/settings/Converter_State.h"
#include "converter/view/Conversion_Lines.h"
#include "converter/view/Main_Window.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
namespace ui_common {
class Job_Thread;
}
class QWidget;

namespace converter::ui {

class TForm_About;
class TForm_CFG;
class TForm_Plot;
struct Conversion_Job;

// The converter's main window.
class TForm_OSC : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm_OSC(converter::Converter_State state, QWidget* parent = nullptr);
    ~TForm_OSC() override;

    const converter::Converter_State& State() const { return State_; }
    bool Converting() const { return Worker_ != nullptr; }

    // File, Open with the file already chosen: also a dropped file or the program's argument.
    void Open_Recording_File(const QString& path);
    // Several recordings at once: Convert converts them one after another.
    void Open_Recording_Files(const QStringList& paths);

    // The plot of the recording the window shows (Tools, Plot); null when it cannot be opened,
    // after a message saying why.
    TForm_Plot* Show_Plot();

  public slots:
    // Convert, or Cancel while a conversion runs.
    void Convert();

  signals:
    // A conversion ended; status is a converter::Convert_Status.
    void Conversion_Finished(int status);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend struct Conversion_Job;

    void Build_Controls();
    void Build_Menus();
    void FormCreate();
    void Build_Language_Menu();
    void Show_Texts(const converter::Main_Window_Texts& texts);
    void Show_Parameters(const converter::Parameters_View& view);
    void Show_Items(const converter::Parameters_View& view);
    void Show_Config_Box(const std::string& text);
    void Show_Recording_View(const converter::Recording_View& view);
    void Update_Commands();
    void Refresh_Configuration();
    void Fit();
    void Grow_To_Whole_List(int steps);
    void Report(const std::string& utf8_message);
    // Hands a table or folder to the desktop; a failure is reported, the case of no program
    // for the table's type with how to choose one.
    void Open_With_Desktop(const std::string& path);

    void Menu_OpenClick();
    void Menu_LanguageClick(std::size_t index);
    void Menu_ParameterClick(std::size_t index);
    void CheckListBox_GENClickCheck(QListWidgetItem* item);
    void Set_All(bool active);
    void ComboBox_GENChange(const QString& text);
    // Rows first_row to last_row (0: to the end) of the recording, as in the whole table.
    void Start_Conversion(std::int64_t first_row = 1, std::int64_t last_row = 0);
    void Close_Plot();
    void Conversion_Ended();
    void Set_Running(bool running);
    void Show_Progress_Maximum(qint64 maximum);
    void Show_Progress(qint64 position);
    void Show_Status(const converter::Convert_Result& result);
    // What the last conversion said and wrote goes: a new recording, configuration or batch.
    void Clear_Outcome();
    void Open_Written(bool folder);
    // A table that only an office lock file holds: asks whether to remove it and convert again.
    void Offer_Lock_File_Removal(const converter::Convert_Result& result,
                                 const std::string& message,
                                 const converter::Conversion_Request& request);
    void Show_Recent();
    void Show_Batch_Box();
    void Show_Batch_Item(std::size_t index, std::size_t count, const std::string& recording);
    void Show_Batch_Outcomes(const Conversion_Job& job);
    void Show_Output_Folder();
    void Choose_Output_Folder();
    // The seconds since Convert was pressed, as the status line shows them.
    std::string Seconds_Taken() const;

    static constexpr int Gauge_Steps = 1000;  // the gauge's resolution

    converter::Converter_State State_;
    int Charset_ = 1;
    QString Convert_Text_;
    QString Cancel_Text_;
    QString Beside_Text_;
    QString Remove_Lock_File_Text_;
    QString Cannot_Remove_Lock_File_Text_;
    QString No_Program_Text_;
    QString Batch_Stopping_Text_;
    converter::Conversion_Words Words_;  // what the window says of conversions
    std::vector<std::string> Batch_;     // the recordings Convert converts; empty: the box's one
    std::string Written_Table_;          // the table the status line names
    QElapsedTimer Conversion_Clock_;     // the whole run, for the status line
    QElapsedTimer Recording_Clock_;      // the present recording, for the time left
    bool Sized_ = false;                 // the window has had its first size
    bool Show_Whole_List_ = false;       // at its first showing, tall enough for every channel
    bool Convert_Enabled_ = false;       // the button, and Tools > Convert with it
    bool Closing_ = false;

    std::shared_ptr<Conversion_Job> Job_;
    ui_common::Job_Thread* Worker_ = nullptr;
    qint64 Progress_Maximum_ = 0;

    QWidget* Panel_GEN_;
    QLabel* Label_GEN_File_Name_;
    QLineEdit* Edit_GEN_File_Name_;
    QCheckBox* CheckBox_GEN_Line_Number_;
    QLabel* Label_GEN_Line_Number_;
    QCheckBox* CheckBox_GEN_Launch_Excel_;
    QLabel* Label_GEN_Launch_Excel_;
    QCheckBox* CheckBox_GEN_Time_Column_;
    QLabel* Label_GEN_Time_Column_;
    QLabel* Label_GEN_Output_Folder_;
    QLineEdit* Edit_GEN_Output_Folder_;
    QPushButton* Button_GEN_Output_Choose_;
    QPushButton* Button_GEN_Output_Beside_;
    QLabel* Label_GEN_Table_Format_;
    QComboBox* ComboBox_GEN_Table_Format_;
    QListWidget* CheckListBox_GEN_;
    QPushButton* Button_GEN_Deselect_All_;
    QPushButton* Button_GEN_Select_All_;
    QLabel* Label_GEN_Config_;
    QComboBox* ComboBox_GEN_Config_;
    QProgressBar* Gauge_GEN_;
    QPushButton* Button_GEN_Convert_;
    QPushButton* Button_GEN_Plot_;
    QWidget* Panel_GEN_Status_;
    QLabel* Label_GEN_Status_;
    QPushButton* Button_GEN_Open_Table_;
    QPushButton* Button_GEN_Open_Folder_;
    QLabel* Label_GEN_Batch_;
    QListWidget* ListBox_GEN_Batch_;  // each recording's outcome after several at once

    QMenu* Menu_File_;
    QAction* Open_;
    QAction* Exit_;
    QList<QAction*> Recent_;  // the File menu's recent recordings, between Open and Exit
    QMenu* Menu_View_;
    QMenu* Menu_Tools_;
    QAction* Conver_;
    QAction* Config_;
    QAction* Plot_;
    QMenu* Menu_Language_;
    QAction* Menu_About_;

    TForm_CFG* Form_CFG_ = nullptr;
    TForm_About* Form_About_ = nullptr;
    QPointer<TForm_Plot> Form_Plot_;  // deleted when it closes
};

}  // namespace converter::ui
