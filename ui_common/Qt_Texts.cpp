/*
 * Turns a language name into a locale by searching Qt's own language list, then swaps the one
 * installed translator for that locale's qtbase texts.
 */
#include "ui_common/Qt_Texts.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace ui_common {

QLocale Locale_Of_Language(const QString& name) {
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) {
            return QLocale(language);
        }
    }
    return QLocale::c();
}

bool Use_Qt_Texts(const QString& language) {
    static std::unique_ptr<QTranslator> installed;
    // The old translator goes first, so every path that returns without installing one leaves Qt's
    // English.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale = Locale_Of_Language(language);
    if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
        return locale.language() == QLocale::English;
    }
    auto translator = std::make_unique<QTranslator>();
    // Order matters: the first folder that loads wins, so built-in texts precede the system's.
    const QStringList folders{QStringLiteral(":/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            // Qt keeps only the pointer, so the static must own the translator beyond this call.
            installed = std::move(translator);
            return true;
        }
    }
    return false;
}

}  // namespace ui_common
