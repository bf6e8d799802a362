#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace ui_common {

// A control made with its object name, by which tests and screen readers' tools find it.
template <typename Widget>
Widget* Make(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button that Enter presses only when it has the focus (Let_Enter_Press_Buttons).
inline QPushButton* Make_Button(const char* name, QWidget* parent) {
    auto* button = Make<QPushButton>(name, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace ui_common
