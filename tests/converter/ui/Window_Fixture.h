#pragma once

#include <filesystem>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QtTest>

#include "converter/core/settings/Settings_File.h"
#include "tests/support/Temp_Folder.h"

namespace test_support {

// A working folder with the data files a test asks for, and a state for the window in it.
inline void Copy_Data(const Temp_Folder& folder, const std::string& name) {
    std::filesystem::copy_file(std::string(DATA_FOLDER) + "/" + name,
                               test_support::Fs_Path(folder / name));
}

inline converter::Converter_State Window_State(const Temp_Folder& folder,
                                               const std::string& language = "English",
                                               const std::string& program = "kv-tarvex") {
    converter::Converter_State state = converter::Make_Converter_State(folder.Path(), program);
    state.Settings.Language = language;
    state.Settings.Launch_Excel = false;
    return state;
}

// The rows of a test run in English and in Russian.
inline void Both_Languages() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Russian") << "Russian";
}

inline QString UTF8(const char* text) {
    return QString::fromUtf8(text);
}

// A control of the window by its object name; the test stops when it is missing.
template <typename Control>
Control* Find(const QObject& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}

// Labels and buttons of a shown window that are narrower than their text.
inline QStringList Cut_Texts(QWidget& window) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    QStringList cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap() &&
            label->width() < label->sizeHint().width()) {
            cut << label->objectName();
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->width() < button->sizeHint().width()) {
            cut << button->objectName();
        }
    }
    return cut;
}

}  // namespace test_support
