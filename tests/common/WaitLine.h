#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

// The line that says the program waits for another program (BusyCursor::showDatabaseWait), as the
// screen was given it while the statement waited: each text painted, in order, and the window that
// carried it.
class WaitLineRecorder : public QObject
{
public:
    WaitLineRecorder() { qApp->installEventFilter(this); }
    ~WaitLineRecorder() override { qApp->removeEventFilter(this); }
    WaitLineRecorder(const WaitLineRecorder &) = delete;
    WaitLineRecorder &operator=(const WaitLineRecorder &) = delete;

    QStringList texts() const { return m_texts; }
    // Whether every text was painted in a window of its own, shown (no other window being shown).
    bool inWindowOfItsOwn() const { return !m_texts.isEmpty() && m_ownWindow; }

    // Empty when the texts count one wait against one budget of `seconds`, rising; else what is
    // wrong.
    QString countsOneWait(int seconds) const
    {
        static const QRegularExpression counted(QStringLiteral(
            R"(^Another program on this database is busy: waiting for it \((\d+) of (\d+) seconds\)\.$)"));
        if (m_texts.isEmpty())
            return QStringLiteral("no line painted");
        int last = -1;
        for (const QString &text : m_texts) {
            const QRegularExpressionMatch m = counted.match(text);
            if (!m.hasMatch() || m.captured(2).toInt() != seconds || m.captured(1).toInt() < last
                || m.captured(1).toInt() >= seconds)
                return m_texts.join(QLatin1Char('|'));
            last = m.captured(1).toInt();
        }
        return {};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || watched->objectName() != QLatin1String("lblDatabaseWait"))
            return false;
        auto *line = qobject_cast<QLabel *>(watched);
        if (!line || (!m_texts.isEmpty() && m_texts.last() == line->text()))
            return false;
        m_ownWindow = (m_texts.isEmpty() || m_ownWindow) && line->isWindow() && line->isVisible();
        m_texts.append(line->text());
        return false;
    }

private:
    QStringList m_texts;
    bool m_ownWindow = false;
};
