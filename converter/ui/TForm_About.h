#pragma once

#include <QDialog>

#include "converter/core/settings/Converter_State.h"

class QLabel;
class QShowEvent;
class QWidget;

namespace converter::ui {

// The About window: its caption and the lines of the maker or of the settings file.
class TForm_About : public QDialog {
    Q_OBJECT

  public:
    // The state is the main window's; it outlives this window.
    TForm_About(converter::Converter_State& state, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();

    converter::Converter_State& State_;
    QWidget* Panel_About_;
    QLabel* Label_About_;
};

}  // namespace converter::ui
