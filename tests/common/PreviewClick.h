#pragma once

#include <QApplication>
#include <QScrollArea>
#include <QtTest>

namespace PreviewClick {

// How much of a report preview's page the user sees: the width of the view the page lies in and
// the width of the page.
struct Widths
{
    int view = 0;
    int page = 0;
};

inline Widths widths(QWidget *preview)
{
    auto *scroll = preview->findChild<QScrollArea *>();
    return { scroll->viewport()->width(), scroll->widget()->width() };
}

// Shows the preview as the program does and double-clicks its page: the second click of a
// double-click on the button that opened the preview lands there. Returns the widths before the
// clicks; widths() tells them after.
inline Widths clickPage(QWidget *preview)
{
    preview->show();
    preview->activateWindow();
    (void)QTest::qWaitForWindowActive(preview);
    const Widths before = widths(preview);
    QWidget *view = preview->findChild<QScrollArea *>()->viewport();
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->rect().center());
    QCoreApplication::processEvents();
    return before;
}

} // namespace PreviewClick
