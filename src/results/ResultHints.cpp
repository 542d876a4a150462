/*
 * Shows the full text of two header boxes in hint panels as the mouse moves, and sets the column
 * widths of the staff list. Watcher keeps the widgets in m_targets; attach puts it as event filter
 * on them, and eventFilter then decides from the widget under the mouse which panel to show or
 * hide. Nothing happens until attach has been called.
 */
#include "ResultHints.h"

#include "Vb.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>

namespace ResultHints {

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

Watcher::Watcher(QObject *parent, const Targets &targets)
    : QObject(parent)
    , m_targets(targets)
{
    setObjectName(QStringLiteral("hintWatcher"));
}

void Watcher::attach()
{
    QList<QWidget *> watched { m_targets.admDiagnosis, m_targets.surgical };
    watched << m_targets.areas;
    if (m_targets.text)
        watched << m_targets.text->viewport();
    for (QWidget *w : std::as_const(watched)) {
        if (!w)
            continue;
        // Without tracking, Qt sends move events only while a button is pressed, and the hints
        // would not follow a plain hover.
        w->setMouseTracking(true);
        // Removing the filter first keeps a repeated attach from handling an event twice.
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool Watcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    if (watched == m_targets.admDiagnosis) {
        if (needsHint(m_targets.admDiagnosis->text(), DiagnosisLimit))
            show(m_targets.diagnosisPanel, m_targets.diagnosisBox, m_targets.admDiagnosis->text(),
                m_targets.surgicalPanel);
    } else if (watched == m_targets.surgical) {
        // A text of exactly SurgicalLimit characters gets no hint; one more does. A shorter text
        // leaves both panels as they are.
        if (needsHint(m_targets.surgical->text(), SurgicalLimit))
            show(m_targets.surgicalPanel, m_targets.surgicalBox, m_targets.surgical->text(),
                m_targets.diagnosisPanel);
    } else if (m_targets.areas.contains(qobject_cast<QWidget *>(watched))) {
        if (m_targets.surgicalPanel)
            m_targets.surgicalPanel->hide();
    } else {
        // The result text.
        for (QWidget *panel : { m_targets.diagnosisPanel, m_targets.surgicalPanel }) {
            if (panel)
                panel->hide();
        }
    }
    // The base class returns false, so the watched widget still handles its own mouse move.
    return QObject::eventFilter(watched, event);
}

void Watcher::show(QWidget *panel, QLineEdit *box, const QString &text, QWidget *other)
{
    if (!panel)
        return;
    if (box)
        box->setText(text);
    panel->show();
    panel->raise();
    if (other)
        other->hide();
}

} // namespace ResultHints
