#pragma once

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

namespace ui_common {

// The screen a window is on, or the primary one before it is shown; null without a screen.
inline QScreen* Screen_Of(const QWidget& window) {
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

// The size a top-level window may take on the screen it is on: the work area less a title bar
// and the frame around the window. No bound when there is no screen.
inline QSize Screen_Room(const QWidget& window) {
    const QScreen* screen = Screen_Of(window);
    if (screen == nullptr) {
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    const QRect room = screen->availableGeometry();
    const int frame = 2 * window.fontMetrics().lineSpacing() + 8;
    return {room.width() - 8, room.height() - frame};
}

// Puts a top-level window, at its present size, in the middle of the screen's work area.
inline void Centre_On_Screen(QWidget& window) {
    const QScreen* screen = Screen_Of(window);
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

// Moves a top-level window that reaches past the screen's work area back inside it (its top left
// corner first, where it cannot all fit).
inline void Keep_On_Screen(QWidget& window) {
    const QScreen* screen = Screen_Of(window);
    if (screen == nullptr || !window.isVisible()) {
        return;
    }
    const QRect room = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    if (room.contains(frame)) {
        return;
    }
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    window.move(frame.topLeft());
}

// Centres its window on the screen when the window is first shown, at its size then; a child of
// the window, made once in its constructor.
class Centre_At_First_Showing : public QObject {
  public:
    explicit Centre_At_First_Showing(QWidget& window) : QObject(&window), Window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &Window_ && event->type() == QEvent::Show) {
            Window_.removeEventFilter(this);
            Centre_On_Screen(Window_);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& Window_;
};

}  // namespace ui_common
