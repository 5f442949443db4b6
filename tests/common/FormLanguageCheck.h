#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Finds texts that still show the missing-text mark "???" after a form has
// been texted from the language files. Used on every form in each of the
// three languages:
//
//     const QStringList bad = FormLanguageCheck::check(gLanguage, &form, "CFileExistMsg");
//     QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
class FormLanguageCheck
{
public:
    // 1033 English, 2052 Simplified Chinese, 1028 Traditional Chinese.
    static QList<int> languageIds() { return {1033, 2052, 1028}; }

    // Window title, labels, buttons, check and radio boxes, group titles,
    // combo items, tab titles, tool tips, actions and menus of the form and
    // its descendants that contain "???", one line each.
    static QStringList missingTexts(QWidget *form);

    // Switches the language service to each language, loads the form's texts
    // from the section and collects what is missing, marked with the id.
    // The service's language is restored afterwards.
    template <class Lang>
    static QStringList check(Lang *lang, QWidget *form, const QString &section)
    {
        return checkEach(lang, [&](int) {
            lang->LoadLanguage(form, section);
            return missingTexts(form);
        });
    }

    // For forms that text themselves when built: makeForm() is called after
    // each switch and the form it returns is checked and deleted.
    template <class Lang, class Make>
    static QStringList checkBuilt(Lang *lang, Make makeForm)
    {
        return checkEach(lang, [&](int) {
            QWidget *form = makeForm();
            const QStringList found = missingTexts(form);
            delete form;
            return found;
        });
    }

private:
    template <class Lang, class Step>
    static QStringList checkEach(Lang *lang, Step step)
    {
        QStringList found;
        const int original = lang->getLangID();
        for (int id : languageIds()) {
            lang->setLangID(id);
            const QStringList missing = step(id);
            for (const QString &m : missing)
                found << QString::number(id) + QStringLiteral(": ") + m;
        }
        lang->setLangID(original);
        return found;
    }
};
