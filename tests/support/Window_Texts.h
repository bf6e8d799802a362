#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include "ui_common/Mnemonics.h"

namespace test_support {

// Every text a window and the windows it owns show or give a screen reader: captions, labels,
// buttons, group boxes, menus and their items, list rows, box items, accessible names; without
// mnemonic marks, empty ones left out.
inline QStringList Window_Texts(const QWidget& window) {
    QStringList texts{window.windowTitle(), window.accessibleName()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->accessibleName();
        if (widget->isWindow()) {
            texts << widget->windowTitle();
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            texts << group->title();
        } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
            texts << menu->title();
        } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row) {
                texts << list->item(row)->text();
            }
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int row = 0; row < box->count(); ++row) {
                texts << box->itemText(row);
            }
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        texts << action->text();
    }
    QStringList shown;
    for (const QString& text : texts) {
        const QString plain = ui_common::Without_Mnemonic(text).trimmed();
        if (!plain.isEmpty() && !shown.contains(plain)) {
            shown << plain;
        }
    }
    return shown;
}

// The texts two windows share: in a window of another language, what was left in the first.
inline QStringList Shared_Texts(const QWidget& first, const QWidget& second,
                                const QStringList& same_in_every_language) {
    QStringList shared;
    const QStringList others = Window_Texts(second);
    for (const QString& text : Window_Texts(first)) {
        if (others.contains(text) && !same_in_every_language.contains(text)) {
            shared << text;
        }
    }
    return shared;
}

}  // namespace test_support
