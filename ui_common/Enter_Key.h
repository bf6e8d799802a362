#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace ui_common {

// Enter (or Return) on a focused push button presses it, as Space does, in every window: a main
// window has no default buttons that would do it, and a dialog's would press its default one.
class Enter_Presses_Button : public QObject {
  public:
    explicit Enter_Presses_Button(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("Enter_Presses_Button"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button != nullptr && key->modifiers() == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (button->isEnabled()) {
                    button->click();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Gives every push button under root, present now, the Enter key.
inline void Let_Enter_Press_Buttons(QWidget& root) {
    // Found by name: the filter class has no meta-object of its own for findChild to tell it by.
    QObject* filter = root.findChild<QObject*>(QStringLiteral("Enter_Presses_Button"),
                                               Qt::FindDirectChildrenOnly);
    if (filter == nullptr) {
        filter = new Enter_Presses_Button(&root);
    }
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        button->removeEventFilter(filter);
        button->installEventFilter(filter);
    }
}

}  // namespace ui_common
