#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "converter/core/settings/Converter_State.h"
#include "converter/view/Designer_Window.h"

class QComboBox;
class QEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QWidget;

namespace converter::ui {

// The configuration designer: builds a parameter list and writes it as a configuration.
class TForm_CFG : public QDialog {
    Q_OBJECT

  public:
    // The state is the main window's; it outlives this window.
    TForm_CFG(converter::Converter_State& state, QWidget* parent = nullptr);

    // Asks where Create writes; an empty text is a cancel. A save dialog unless replaced.
    std::function<QString(QWidget* parent)> Choose_Config_Path;
    // Asks whether Create may rewrite a configuration that is there (Yes / No); tests answer.
    std::function<bool(QWidget* parent, const QString& question)> Confirm_Replace;

    // The parameter list the designer edits: the main window's, as it was at the opening.
    const converter::Designer_Draft& Draft() const { return Draft_; }

  signals:
    // Create wrote a configuration, which is the current one now.
    void Configuration_Changed();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void Clear_View();
    void Button_CFG_StartClick();
    void Button_CFG_DelClick();
    void Button_CFG_NewClick();
    void Button_CFG_AddClick();
    void Button_CFG_CreateClick();
    void Show_List();
    void Report(const QString& text);
    void Fit();

    converter::Converter_State& State_;
    converter::Designer_Draft Draft_;
    int Charset_ = 1;

    QWidget* Panel_CFG_;
    QLabel* Label_CFG_Name_;
    QComboBox* ComboBox_CFG_Name_;
    QLabel* Label_CFG_Decimal_;
    QSpinBox* UpDown_CFG_Decimal_;
    QLabel* Label_CFG_Dim_;
    QComboBox* ComboBox_CFG_Dim_;
    QListWidget* ListBox_CFG_;
    QPushButton* Button_CFG_Start_;
    QPushButton* Button_CFG_Del_;
    QPushButton* Button_CFG_New_;
    QPushButton* Button_CFG_Add_;
    QPushButton* Button_CFG_Create_;
    QString Replace_Config_Text_;
};

}  // namespace converter::ui
