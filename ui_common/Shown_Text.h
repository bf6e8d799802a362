#pragma once

#include <string>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/Code_Page.h"

namespace ui_common {

// Texts of the language files are bytes of the code page of their character set.
inline QString Shown_Text(std::string_view bytes, int charset) {
    const std::string utf8 =
        platform::Code_Page_To_UTF8(bytes, platform::Code_Page_Of_Charset(charset));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// What the user typed, as bytes of the language's code page.
inline std::string Typed_Text(const QString& text, int charset) {
    return platform::UTF8_To_Code_Page(text.toStdString(), platform::Code_Page_Of_Charset(charset));
}

// Messages and file names are UTF-8 already.
inline QString Shown_UTF8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string To_UTF8(const QString& text) {
    return text.toStdString();
}

// File names are UTF-8 inside the programs on every system (the platform layer hands them to
// Windows' wide functions), with the system's separators (Qt's dialogs and drops give "/" on
// Windows too).
inline std::string Path_Text(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

inline QString Shown_Path(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The windows' font; another sans-serif where that one is missing.
inline QFont Window_Font() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// A window of fixed size that holds its texts: its layout's size, at least start. Pending
// layout requests go first, so new texts count.
inline QSize Fitted_Size(QWidget& window, QSize start) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.layout()->activate();
    return window.sizeHint().expandedTo(start);
}

}  // namespace ui_common
