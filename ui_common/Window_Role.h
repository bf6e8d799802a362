#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace ui_common {

namespace detail {

inline constexpr const char* Window_Role_Property = "Reported_As_Window";

inline QAccessibleInterface* Window_Role_Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() &&
        widget->property(Window_Role_Property).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace detail

// A top-level window made of a plain widget reads as a window with its caption to screen
// readers and automation, as main windows and dialogs do, not as a bare client area.
inline void Report_As_Window(QWidget& window) {
    static const bool installed = [] {
        QAccessible::installFactory(detail::Window_Role_Factory);
        return true;
    }();
    (void)installed;
    window.setProperty(detail::Window_Role_Property, true);
}

}  // namespace ui_common
