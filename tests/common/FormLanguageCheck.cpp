/*
 * Walks a form and its object tree and returns one line for each text found to hold the mark. The
 * class of an object decides which of its texts are read, and the helpers append to one shared
 * list. A line names the class, the object and the kind of text, such as "QLabel title text".
 */
#include "tests/common/FormLanguageCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

const QString Mark = QStringLiteral("???");

QString nameOf(const QObject *obj)
{
    const QString name = obj->objectName();
    return QString::fromLatin1(obj->metaObject()->className()) + QLatin1Char(' ')
        + (name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

void look(const QObject *obj, const char *what, const QString &text, QStringList &found)
{
    if (text.contains(Mark))
        found << nameOf(obj) + QLatin1Char(' ') + QLatin1String(what);
}

void lookAtAction(const QAction *action, QStringList &found)
{
    if (action->isSeparator())
        return;
    look(action, "text", action->text(), found);
    look(action, "tool tip", action->toolTip(), found);
}

} // namespace

QStringList FormLanguageCheck::missingTexts(QWidget *form)
{
    // A null form gives an empty list, just as a form with nothing missing does.
    QStringList found;
    if (!form)
        return found;
    look(form, "window title", form->windowTitle(), found);

    QList<QObject *> objects = form->findChildren<QObject *>();
    // findChildren returns descendants only, so the form is added for the class checks below.
    objects.prepend(form);
    for (QObject *obj : objects) {
        if (obj->isWidgetType() && obj != form) {
            auto *w = static_cast<QWidget *>(obj);
            look(w, "tool tip", w->toolTip(), found);
        }
        if (auto *label = qobject_cast<QLabel *>(obj)) {
            look(label, "text", label->text(), found);
        } else if (auto *button = qobject_cast<QAbstractButton *>(obj)) {
            look(button, "text", button->text(), found);
        } else if (auto *group = qobject_cast<QGroupBox *>(obj)) {
            look(group, "title", group->title(), found);
        } else if (auto *combo = qobject_cast<QComboBox *>(obj)) {
            for (int i = 0; i < combo->count(); ++i) {
                if (combo->itemText(i).contains(Mark))
                    found << nameOf(combo) + QStringLiteral(" item %1").arg(i);
            }
        } else if (auto *tabs = qobject_cast<QTabWidget *>(obj)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i).contains(Mark))
                    found << nameOf(tabs) + QStringLiteral(" tab %1").arg(i);
            }
        } else if (auto *menu = qobject_cast<QMenu *>(obj)) {
            look(menu, "title", menu->title(), found);
            // A menu can list actions owned by an object outside this tree, which findChildren
            // would not reach.
            const QList<QAction *> actions = menu->actions();
            for (const QAction *a : actions)
                lookAtAction(a, found);
        } else if (auto *action = qobject_cast<QAction *>(obj)) {
            lookAtAction(action, found);
        }
    }
    // An action that is both a child object and listed in a menu is looked at twice and gives
    // equal lines. Unnamed objects of one class with the same kind of text missing also merge into
    // one.
    found.removeDuplicates();
    return found;
}
