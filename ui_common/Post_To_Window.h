#pragma once

#include <QMetaObject>

namespace ui_common {

// Hands call(window) from a worker to the window's thread. The window outlives the worker, and
// calls still queued die with the window.
template <typename Window, typename Call>
void Post_To_Window(Window* window, Call call) {
    QMetaObject::invokeMethod(
        window, [window, call] { call(window); }, Qt::QueuedConnection);
}

}  // namespace ui_common
