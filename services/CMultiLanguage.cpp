/*
 * Keeps the chosen interface language and puts its texts and font on the forms. The language id
 * picks Language/<id>/language.ini under the application folder; that file supplies the
 * application font and the texts LoadLanguage looks up by section and object name. Start-up and
 * setLangID follow one order: settle the id, reopen the language file, then swap Qt's catalogues,
 * because both later steps read langID. setLangID does not retext open forms itself; LoadLanguage
 * has to run on each of them again.
 */
#include "services/CMultiLanguage.h"

#include "services/FileUtility.h"
#include "services/GetLanguageForMac.h"
#include "services/OSInfo.h"
#include "services/SafeSaveFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

CMultiLanguage *gLanguage = nullptr;

namespace {

// 1028 goes with Qt's zh_TW catalogue, 2052 with zh_CN, and 1033 is English with none. A further
// id needs an entry here and in toLoadQtTranslations, or it falls back to 1033.
bool isKnownLanguage(int id)
{
    return id == 1028 || id == 1033 || id == 2052;
}

// Forms are designed with their exact widget classes; a derived class (a
// custom button, say) manages its own text and must not be overwritten.
template <class T>
T *exactly(QObject *obj)
{
    // Meta-objects are compared for identity because qobject_cast would accept subclasses too. A
    // subclass without Q_OBJECT shares its base's meta-object and still matches.
    return obj->metaObject() == &T::staticMetaObject ? static_cast<T *>(obj) : nullptr;
}

void removeTranslators(QList<QTranslator *> &translators)
{
    for (QTranslator *translator : std::as_const(translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // The pointers are dead now; left in the list, they would be deleted again by the next call.
    translators.clear();
}

} // namespace

CMultiLanguage::CMultiLanguage()
{
    // The order matters: both files are found from appDirPath, and CreateINIObj also needs the
    // folder, the file name and the id that ReadLanguageID settles.
    appDirPath = applicationFolder();
    languageFileName = QStringLiteral("language.ini");
    languageDirPath = appDirPath + QStringLiteral("/Language");
    ReadLanguageID();
    CreateINIObj();
    toLoadQtTranslations();
    toCreateTempDir();
}

CMultiLanguage::~CMultiLanguage()
{
    delete langSettings;
    langSettings = nullptr;
    removeTranslators(qtTranslators);
    toDeleteTempDir();
}

QString CMultiLanguage::applicationFolder()
{
    const QString overridden = qEnvironmentVariable("LUMENTA_APPDIR");
    // A variable set to nothing counts as unset. cleanPath drops a trailing slash, so "/data/app/"
    // becomes "/data/app" and the "/Language" added later gets a single separator.
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QCoreApplication::applicationDirPath();
}

int CMultiLanguage::getLangID()
{
    return langID;
}

void CMultiLanguage::setLangID(int id)
{
    // An id without a language is stored as 1033, so the settings file and the folder name built
    // from it stay valid.
    langID = isKnownLanguage(id) ? id : 1033;
    WriteLanguageID();
    CreateINIObj();
    toLoadQtTranslations();
}

QString CMultiLanguage::getLangStr(const QString &section, const QString &key,
                                   const QString &defaultText)
{
    if (!langSettings)
        return defaultText;
    // Section "MessageBox" and key "yesButton" read "MessageBox/yesButton"; a missing key gives
    // defaultText.
    const QVariant value = langSettings->value(section + QLatin1Char('/') + key, defaultText);
    // An unquoted INI value with commas comes back as a list; a text is meant.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QSettings *CMultiLanguage::getSettingsPath()
{
    return langSettings;
}

void CMultiLanguage::ReadLanguageID()
{
    const QString configPath = appDirPath + QStringLiteral("/LangCogfig.ini");
    // Noted before anything is written, since it decides both where the id comes from and whether
    // a first file must be created.
    const bool existed = QFile::exists(configPath);
    if (existed) {
        QSettings config(configPath, QSettings::IniFormat);
        // A missing entry gives 1033 at once. Text that is no number gives 0, which the check
        // below turns into 1033 and writes back.
        langID = config.value(QStringLiteral("Language/LangID"), 1033).toInt();
    } else {
        langID = getSystemLangID();
    }

    if (isKnownLanguage(langID)) {
        if (!existed)
            WriteLanguageID();
    } else {
        langID = 1033;
        WriteLanguageID();
    }
}

void CMultiLanguage::WriteLanguageID()
{
    // Path and key must match those in ReadLanguageID, or the choice is lost at the next start.
    SafeSaveFile::saveSettings(appDirPath + QStringLiteral("/LangCogfig.ini"), [this](QSettings &config) {
        config.setValue(QStringLiteral("Language/LangID"), langID);
    });
}

int CMultiLanguage::getSystemLangID()
{
    // Just these two names select Chinese; whatever else comes back, an empty name included, means
    // English.
    const QString name = GetLanguageForMac::GetLanguageName();
    if (name == QLatin1String("zh-Hans"))
        return 2052;
    if (name == QLatin1String("zh-Hant"))
        return 1028;
    return 1033;
}

void CMultiLanguage::CreateINIObj()
{
    // A pointer obtained earlier from getSettingsPath() is dangling from here on, so it must be
    // fetched again after a language change.
    delete langSettings;
    langSettings = new QSettings(languageDirPath + QLatin1Char('/') + QString::number(langID)
                                     + QLatin1Char('/') + languageFileName,
                                 QSettings::IniFormat);

    // These values stand when none of the system checks below holds; a missing key in the file
    // leads to the same Serif at 10.
    fontName = QStringLiteral("Serif");
    fontSize = 10;
    const auto readFont = [this](const char *nameKey, const char *sizeKey) {
        fontName = langSettings->value(QStringLiteral("FontAttri/") + QLatin1String(nameKey),
                                       QStringLiteral("Serif")).toString();
        fontSize = langSettings->value(QStringLiteral("FontAttri/") + QLatin1String(sizeKey),
                                       QStringLiteral("10")).toInt();
    };
    if (OSInfo::isLinux())
        readFont("Linux_FontName", "Linux_FontSize");
    else if (OSInfo::isMac())
        readFont("Mac_FontName", "Mac_FontSize");
    else if (OSInfo::isWin())
        readFont("Win_FontName", "Win_FontSize");

    // A program without a GUI (some tools and tests) has no application font.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QApplication::setFont(QFont(fontName, fontSize));
}

void CMultiLanguage::toLoadQtTranslations()
{
    if (!QCoreApplication::instance())
        return;
    // Switching from 2052 to 1033 installs nothing new, so this removal alone brings Qt's English
    // texts back.
    removeTranslators(qtTranslators);

    // File dialogs, the colour and font dialogs, standard buttons and the key
    // names of menu shortcuts come from Qt's catalogues ("qt_" pulls in
    // qtbase and qtmultimedia); English needs none.
    const QString locale = langID == 2052 ? QStringLiteral("zh_CN")
                           : langID == 1028 ? QStringLiteral("zh_TW")
                                            : QString();
    if (!locale.isEmpty()) {
        // The list takes a translator only once it is loaded and installed. For 2052 the catalogue
        // is "qt_zh_CN"; if that fails, the object is deleted and Qt's built-in English stays.
        auto *translator = new QTranslator;
        if (translator->load(QStringLiteral("qt_") + locale,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(translator))
            qtTranslators.append(translator);
        else
            delete translator;
    }
    // Qt's widgets retranslate themselves on posted LanguageChange events; a
    // button box would then put Qt's words over the texts the forms are about
    // to get from our language file. Let them do it now, before the forms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void CMultiLanguage::toCreateTempDir()
{
    tempDirPath = appDirPath + QStringLiteral("/Temp");
    // mkdir makes one level only, so the application folder itself must already exist.
    if (!QDir(tempDirPath).exists())
        QDir().mkdir(tempDirPath);
}

void CMultiLanguage::toDeleteTempDir()
{
    if (tempDirPath.isEmpty())
        return;
    FileUtility::delAllFile(tempDirPath);
}

void CMultiLanguage::applyFont(QWidget *widget)
{
    // Weights above normal keep the form's emphasis as plain bold.
    const int weight = widget->font().weight() > QFont::Normal ? QFont::Bold : QFont::Normal;
    // A fresh QFont carries over nothing but the weight: DemiBold becomes Bold, Light becomes
    // Normal, and italics or underlining are dropped.
    widget->setFont(QFont(fontName, fontSize, weight));
}

void CMultiLanguage::SetFont(QWidget *form)
{
    if (!form)
        return;
    // The search goes through all levels below the form but leaves out the form itself, whose own
    // font is not touched.
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->objectName().trimmed().isEmpty())
            continue;
        // The same opt-out mark as in LoadLanguage: a widget with any What's This text keeps its
        // font.
        if (!w->whatsThis().trimmed().isEmpty())
            continue;
        applyFont(w);
    }
}

void CMultiLanguage::LoadLanguage(QWidget *form, const QString &section)
{
    if (!form)
        return;
    const QString missing = QStringLiteral("???");
    const auto text = [&](const QString &key) { return getLangStr(section, key, missing); };

    // The form's object name is the key of its title, so renaming a form or a widget in the code
    // means renaming its key in every language file.
    form->setWindowTitle(text(form->objectName()));

    // Searched as QObject rather than QWidget, because actions are to be found as well and are no
    // widgets.
    const QList<QObject *> objects = form->findChildren<QObject *>();
    for (QObject *obj : objects) {
        const QString name = obj->objectName();
        if (name.trimmed().isEmpty())
            continue;
        if (obj->isWidgetType()) {
            QWidget *w = static_cast<QWidget *>(obj);
            // A form marks the widgets whose texts and fonts it keeps itself.
            if (!w->whatsThis().trimmed().isEmpty())
                continue;
            applyFont(w);
        }

        // Classes are matched exactly, so at most one branch applies; an object of another class
        // keeps its text, though a widget has had its font set by now.
        if (auto *label = exactly<QLabel>(obj)) {
            label->setText(text(name));
        } else if (auto *action = exactly<QAction>(obj)) {
            const QString t = text(name);
            action->setText(t);
            action->setToolTip(t);
        } else if (auto *menu = exactly<QMenu>(obj)) {
            menu->setTitle(text(name));
            const QList<QAction *> actions = menu->actions();
            for (QAction *a : actions) {
                // Separators and sub-menu entries carry no name and no text of
                // their own; a sub-menu gets its title when it is visited.
                if (a->objectName().trimmed().isEmpty())
                    continue;
                // Entries owned outside the form are reached only through the menu; those that are
                // also its children simply get the same text twice.
                const QString t = text(a->objectName());
                a->setText(t);
                a->setToolTip(t);
            }
        } else if (auto *button = exactly<QPushButton>(obj)) {
            button->setText(text(name));
        } else if (auto *tool = exactly<QToolButton>(obj)) {
            // The key of the hint is the name plus "_hint". The button's visible text is replaced
            // only if the form gave it a status tip, so picture-only buttons can stay without
            // text.
            tool->setToolTip(text(name + QStringLiteral("_hint")));
            if (!tool->statusTip().trimmed().isEmpty())
                tool->setText(text(name));
        } else if (auto *group = exactly<QGroupBox>(obj)) {
            group->setTitle(text(name));
        } else if (auto *combo = exactly<QComboBox>(obj)) {
            // The items must already be in the box: three items of "sizeBox" read "sizeBox_Item0"
            // to "sizeBox_Item2", and items added later are not translated.
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, text(name + QStringLiteral("_Item%1").arg(i)));
        } else if (auto *tabs = exactly<QTabWidget>(obj)) {
            // Only tabs along the top are retexted. Here the index follows the name directly, so
            // the first page of "pages" reads "pages0".
            if (tabs->tabPosition() == QTabWidget::North) {
                for (int i = 0; i < tabs->count(); ++i)
                    tabs->setTabText(i, text(name + QString::number(i)));
            }
        } else if (auto *check = exactly<QCheckBox>(obj)) {
            check->setText(text(name));
        } else if (auto *radio = exactly<QRadioButton>(obj)) {
            radio->setText(text(name));
        }
    }
}
