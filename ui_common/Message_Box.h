#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace ui_common {

// A warning that does not hold up the window's work: it stays until the user closes it, also
// after its window closed when parent is null.
inline QMessageBox* Show_Message(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("Message_Box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace ui_common
