/*
 * Loads the numbered texts of one language into Glob().Messaggi and puts them on widgets through
 * numbers kept in dynamic properties. SetMsg, SetMsgTip and SetMsgList record the numbers,
 * Message_Refresh replaces the texts, and LoadMessStrings walks a window and looks up each number
 * with Mess. A language switch therefore needs Message_Refresh first and LoadMessStrings after it.
 * The numbers stay on the objects, so this can be repeated. A number without a text shows as its
 * digits, which makes a failed load visible.
 */
#include "core/Messages.h"

#include "core/Errors.h"
#include "core/ProgramPaths.h"
#include "core/VarGlob.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariantList>

#include <cerrno>

namespace tavix {

namespace {

const QString kProcRefresh = QStringLiteral("Module1.Message_Refresh");

// Leading digits of the number field, blanks skipped.
long long numberField(QStringView field)
{
    long long n = 0;
    // Blanks are skipped between digits too, so "1 2" reads as 12. The first other character ends
    // the number, and a field without digits gives 0.
    for (const QChar c : field) {
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// A property as one message number; 0 when missing or not a number.
int number(const QObject* o, const char* name)
{
    // 0 doubles as "no number": callers act only on n > 0, so a negative property never reaches
    // the error report in Mess.
    bool ok = false;
    const int n = o->property(name).toInt(&ok);
    return ok ? n : 0;
}

// A property as a list of message numbers; non-numbers become 0.
QList<int> numbers(const QObject* o, const char* name)
{
    QList<int> out;
    const QVariant v = o->property(name);
    if (!v.isValid())
        return out;
    const QVariantList list = v.toList();
    for (const QVariant& item : list) {
        bool ok = false;
        const int n = item.toInt(&ok);
        // A bad entry keeps its place as 0, because the position in the list is the tab or column
        // it belongs to; dropping it would shift the texts after it.
        out.append(ok ? n : 0);
    }
    return out;
}

void translateAction(QAction* a)
{
    if (const int n = number(a, "msg"); n > 0)
        a->setText(MenuCaption(Mess(n)));
    if (const int n = number(a, "msgTip"); n > 0)
        a->setToolTip(Mess(n));
}

void translateHeaders(QWidget* w)
{
    const QList<int> nums = numbers(w, "msgHeaders");
    for (int i = 0; i < nums.size(); ++i) {
        if (nums[i] <= 0)
            continue;
        const QString text = Mess(nums[i]);
        // The tree and table widgets are tested before QAbstractItemView, from which both derive;
        // otherwise the general branch would take them.
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            if (i < tree->columnCount())
                tree->headerItem()->setText(i, text);
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            if (i < table->columnCount()) {
                // A column may have no header item yet; the table takes ownership of the new one.
                if (QTableWidgetItem* item = table->horizontalHeaderItem(i))
                    item->setText(text);
                else
                    table->setHorizontalHeaderItem(i, new QTableWidgetItem(text));
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            if (i < view->model()->columnCount())
                view->model()->setHeaderData(i, Qt::Horizontal, text);
        }
    }
}

void translateTabs(QWidget* w)
{
    const QList<int> texts = numbers(w, "msgTabs");
    const QList<int> tips = numbers(w, "msgTabTips");
    auto* tabWidget = qobject_cast<QTabWidget*>(w);
    auto* tabBar = qobject_cast<QTabBar*>(w);
    if (!tabWidget && !tabBar)
        return;
    const int count = tabWidget ? tabWidget->count() : tabBar->count();
    for (int i = 0; i < count; ++i) {
        // The list may be shorter than the row of tabs. With {12, 0} on three tabs only the first
        // changes: the second has no number and the third no entry.
        if (i < texts.size() && texts[i] > 0) {
            if (tabWidget)
                tabWidget->setTabText(i, Mess(texts[i]));
            else
                tabBar->setTabText(i, Mess(texts[i]));
        }
        if (i < tips.size() && tips[i] > 0) {
            if (tabWidget)
                tabWidget->setTabToolTip(i, Mess(tips[i]));
            else
                tabBar->setTabToolTip(i, Mess(tips[i]));
        }
    }
}

void translateWidget(QWidget* w)
{
    if (const int n = number(w, "msg"); n > 0) {
        const QString text = Mess(n);
        // A QMenu is itself a popup window, so it must be tested before isWindow(), or its text
        // would become a window title instead of the menu's caption.
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->setTitle(MenuCaption(text));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(text);
        else if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            w->setWindowTitle(text);
    }
    if (const int n = number(w, "msgTip"); n > 0)
        w->setToolTip(Mess(n));
    translateTabs(w);
    translateHeaders(w);
}

}  // namespace

MessageFile ParseMessages(const QByteArray& bytes)
{
    return settings::ParseMessageFile(bytes, numberField, kMaxMessageNumber);
}

bool Message_Refresh(const QString& file)
{
    // The old texts go before the file is opened, so after a failure Mess gives numbers and not
    // the previous language. Element 0 stays as a filler, since a message number is used directly
    // as the index.
    Glob().Messaggi = QStringList{QString()};
    QFile f(file);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int err = errno != 0 ? errno : ENOENT;
        ShowError(ErrorTextA(kProcRefresh, err, f.errorString() + QStringLiteral(": ") + file));
        return false;
    }
    errno = 0;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        ShowError(ErrorTextA(kProcRefresh, errno != 0 ? errno : EIO, f.errorString() + QStringLiteral(": ") + file));
        return false;
    }
    MessageFile parsed = ParseMessages(bytes);
    // Stored before the check for skipped lines: a false result from that check still leaves the
    // accepted texts in use.
    Glob().Messaggi = std::move(parsed.texts);
    if (parsed.skippedLines > 0) {
        ShowError(ErrorTextA(kProcRefresh, EOVERFLOW,
                             QStringLiteral("%1: %2 line(s) numbered above %3 skipped, the first at line %4")
                                 .arg(file)
                                 .arg(parsed.skippedLines)
                                 .arg(kMaxMessageNumber)
                                 .arg(parsed.firstSkippedLine)));
        return false;
    }
    return true;
}

void Message_Refresh()
{
    // The result can be dropped because the overload has already reported any failure.
    Message_Refresh(CurrentPaths().messageFile(Glob().CodiceLingua));
}

QString Mess(int n)
{
    if (n < 0) {
        ShowError(
            ErrorTextA(QStringLiteral("Module1.Mess"), EINVAL, QStringLiteral("Invalid message number %1").arg(n)));
        return QString();
    }
    const QStringList& texts = Glob().Messaggi;
    // With 30 elements loaded, Mess(40) gives "40"; a number whose text is empty falls through in
    // the same way.
    if (n < texts.size() && !texts.at(n).isEmpty())
        return texts.at(n);
    return QString::number(n);
}

QString MenuCaption(const QString& text)
{
    // Any "&" counts, even a doubled one that only displays the character: "Save && close" stays
    // as it is, while "Save" becomes "&Save".
    return text.contains(u'&') ? text : u'&' + text;
}

void LoadMessStrings(QWidget* window)
{
    if (!window)
        return;
    if (const int n = number(window, "msg"); n > 0)
        window->setWindowTitle(Mess(n));
    // Children in creation order, then the actions that widgets show but
    // another object owns; each object once.
    QSet<QObject*> done;
    // The window is translated here and not by translateWidget, so its msg number sets the title
    // whatever its class.
    done.insert(window);
    translateTabs(window);
    translateHeaders(window);
    if (const int n = number(window, "msgTip"); n > 0)
        window->setToolTip(Mess(n));
    const auto visit = [&](QObject* o) {
        // An action can turn up as a child and again in the action lists of several widgets.
        if (done.contains(o))
            return;
        done.insert(o);
        if (auto* a = qobject_cast<QAction*>(o))
            translateAction(a);
        else if (auto* w = qobject_cast<QWidget*>(o))
            translateWidget(w);
    };
    const QList<QObject*> children = window->findChildren<QObject*>();
    for (QObject* o : children)
        visit(o);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QList<QAction*> actions = w->actions();
        for (QAction* a : actions)
            visit(a);
        // A menu's title is the text of its menuAction, so a number set on that action reaches the
        // caption as well.
        if (auto* menu = qobject_cast<QMenu*>(w))
            visit(menu->menuAction());
    }
}

void SetMsg(QObject* object, int n)
{
    // Only records the number; the visible text changes at the next LoadMessStrings. Setting 0
    // makes later translations leave the caption alone.
    object->setProperty("msg", n);
}

void SetMsgTip(QObject* object, int n)
{
    object->setProperty("msgTip", n);
}

void SetMsgList(QObject* object, const char* property, std::initializer_list<int> nums)
{
    QVariantList list;
    for (const int n : nums)
        list.append(n);
    // Stored as a QVariantList, the form numbers() takes apart again with toList().
    object->setProperty(property, list);
}

}  // namespace tavix
