#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QSettings;
class QTranslator;
class QWidget;

// The language service: texts of the current language by section and key,
// (re)texting of forms by object name, the interface font, the application
// folder and the temporary folder. One instance, gLanguage, lives from
// start-up to the end of the process.
class CMultiLanguage : public QObject
{
    Q_OBJECT
public:
    CMultiLanguage();
    ~CMultiLanguage() override;

    // The folder of the running program; every file path is built on it.
    QString appDirPath;
    // Interface font of the current language.
    QString fontName;
    int fontSize = 10;

    int getLangID();
    void setLangID(int id);
    QString getLangStr(const QString &section, const QString &key, const QString &defaultText);
    // The open language file, still owned here; replaced on a language change.
    QSettings *getSettingsPath();
    void LoadLanguage(QWidget *form, const QString &section);
    void SetFont(QWidget *form);
    void toDeleteTempDir();

    // LUMENTA_APPDIR when set (tests, relocated data), else the executable's folder.
    static QString applicationFolder();

private:
    void ReadLanguageID();
    void WriteLanguageID();
    int getSystemLangID();
    void CreateINIObj();
    void toCreateTempDir();
    void applyFont(QWidget *widget);
    void toLoadQtTranslations();

    int langID = 1033;
    QSettings *langSettings = nullptr;
    QString languageDirPath;
    QString languageFileName;
    QString tempDirPath;
    // Qt's own catalogues of the current language, installed in the application.
    QList<QTranslator *> qtTranslators;
};

// Created during start-up, before any window.
extern CMultiLanguage *gLanguage;
