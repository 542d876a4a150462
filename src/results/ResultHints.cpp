#include "ResultHints.h"

#include "ResultEditor.h"
#include "Vb.h"

#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace ResultHints {

namespace {

QString textOf(const QObject *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return {};
}

void setTextOf(QObject *box, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(text);
}

} // namespace

QList<int> doctorsGridWidths(const QString &caption)
{
    if (caption == QLatin1String("Doctors"))
        return { 200, 3000, 1000 };
    return { 200, 1000, 3000 };
}

void Init_DoctorsGrid(QTableView *grid, const QString &caption)
{
    const QList<int> widths = doctorsGridWidths(caption);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, Vb::TwipsToPixels(widths.at(c)));
}

Watcher::Watcher(QDialog *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("hintWatcher"));
}

void Watcher::attach()
{
    for (const char *name : { "txtAdmDiagnosis", "txtSurgical", "pctEntry", "Picture2" }) {
        if (auto *w = m_window->findChild<QWidget *>(QLatin1String(name))) {
            w->setMouseTracking(true);
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }
    if (auto *editor = m_window->findChild<ResultEditor *>()) {
        QWidget *text = editor->txtInterpretation()->viewport();
        text->setMouseTracking(true);
        text->removeEventFilter(this);
        text->installEventFilter(this);
    }
}

bool Watcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    const QString name = watched->objectName();
    if (name == QLatin1String("txtAdmDiagnosis")) {
        if (needsHint(textOf(watched), DiagnosisLimit))
            show("pctDiagnosis", "txtDiagnosis", textOf(watched), "pctToolTip");
    } else if (name == QLatin1String("txtSurgical")) {
        if (needsHint(textOf(watched), SurgicalLimit))
            show("pctToolTip", "txtSurgicalToolTip", textOf(watched), "pctDiagnosis");
    } else if (name == QLatin1String("pctEntry") || name == QLatin1String("Picture2")) {
        hide("pctToolTip");
    } else {
        // The result text.
        hide("pctDiagnosis");
        hide("pctToolTip");
    }
    return QObject::eventFilter(watched, event);
}

void Watcher::show(const char *panel, const char *box, const QString &text, const char *other)
{
    QWidget *p = m_window->findChild<QWidget *>(QLatin1String(panel));
    if (!p)
        return;
    if (QObject *b = m_window->findChild<QObject *>(QLatin1String(box)))
        setTextOf(b, text);
    p->show();
    p->raise();
    hide(other);
}

void Watcher::hide(const char *panel)
{
    if (QWidget *p = m_window->findChild<QWidget *>(QLatin1String(panel)))
        p->hide();
}

} // namespace ResultHints
