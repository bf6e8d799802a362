#pragma once

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace ui_common {

// The locale of a language named as the language files are named ("Russian"); C when Qt knows
// no such language.
inline QLocale Locale_Of_Language(const QString& name) {
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) {
            return QLocale(language);
        }
    }
    return QLocale::c();
}

// Qt's own texts (the file dialog, message box buttons, edit menus) in the language the windows
// show, from Qt's translations on this system (Debian: qt6-translations-l10n). English, a
// language Qt does not know, or one it has no translation of, leave Qt's English. Tells
// whether Qt now speaks that language.
inline bool Use_Qt_Texts(const QString& language) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale = Locale_Of_Language(language);
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
        return locale.language() == QLocale::English;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace ui_common
