#pragma once

#include <exception>

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace ui_common {

// The application object of both programs: an error that escapes an event is shown in a
// message box and the program goes on, as a failed command should; it never ends the program.
class Guarded_Application : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            QMessageBox::warning(activeWindow(), applicationDisplayName(),
                                 QString::fromUtf8(error.what()));
        } catch (...) {
            QMessageBox::warning(activeWindow(), applicationDisplayName(),
                                 QStringLiteral("unexpected error"));
        }
        return false;
    }
};

}  // namespace ui_common
