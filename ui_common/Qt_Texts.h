#pragma once

#include <QLocale>
#include <QString>

namespace ui_common {

// The locale of a language named as the language files are named ("Russian"); C when Qt knows
// no such language.
QLocale Locale_Of_Language(const QString& name);

// Qt's own texts (the file dialog, message box buttons, edit menus) in the language the windows
// show: from the translations built into the programs (Russian; a Windows PC has no Qt
// translations), else from Qt's translations on this system (Debian: qt6-translations-l10n).
// English, a language Qt does not know, or one it has no translation of, leave Qt's English.
// Tells whether Qt now speaks that language.
bool Use_Qt_Texts(const QString& language);

}  // namespace ui_common
