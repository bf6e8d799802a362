#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "converter/core/Converter_State.h"

class QComboBox;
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

  public slots:
    void reject() override;

  signals:
    // Create or a close without it: the current configuration may be another one now.
    void Configuration_Changed();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void Button_CFG_StartClick();
    void Button_CFG_DelClick();
    void Button_CFG_NewClick();
    void Button_CFG_AddClick();
    void Button_CFG_CreateClick();
    void Show_List();
    void Report(const QString& text);
    void Fit();

    converter::Converter_State& State_;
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
};

}  // namespace converter::ui
