#pragma once

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ui_common {

// Captions of one menu or menu bar with keyboard mnemonics: each gets an "&" before its first
// letter that no caption before it took (letter case aside), so the language files need none.
// An "&" of the caption itself stays a character. A caption with no free letter gets none.
inline QStringList With_Mnemonics(const QStringList& captions) {
    QSet<QChar> taken;
    QStringList marked;
    for (const QString& caption : captions) {
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text.at(i).toLower();
            if (text.at(i).isLetter() && (i == 0 || text.at(i - 1) != QLatin1Char('&')) &&
                !taken.contains(letter)) {
                taken.insert(letter);
                text.insert(i, QLatin1Char('&'));
                break;
            }
        }
        marked.append(text);
    }
    return marked;
}

// A caption as it reads, without its mnemonic mark.
inline QString Without_Mnemonic(QString caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            caption.remove(i, 1);  // "&&" keeps one "&"
        }
    }
    return caption;
}

}  // namespace ui_common
