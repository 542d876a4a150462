/*
 * Builds a row of hidden radio buttons, then shows one for each department code found in the
 * globals. A button carries its code in the Tag property, which switchTo passes on to change the
 * program's department. make comes first, then fill, since currentPosition relies on the captions
 * fill sets. Positions count from 1, the list's indexes from 0.
 */
#include "DepartmentOptions.h"

#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "SectionState.h"
#include "UserAction.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVariant>

namespace DepartmentOptions {

QLabel *makeTitle(const QString &text, const char *name)
{
    auto *title = new QLabel(text);
    title->setObjectName(QLatin1String(name));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    title->setFont(font);
    return title;
}

QList<QRadioButton *> make(QBoxLayout *layout, QWidget *owner, const std::function<void(int)> &clicked)
{
    QList<QRadioButton *> options;
    auto *row = new QHBoxLayout;
    for (int i = 1; i <= Count; ++i) {
        auto *o = new QRadioButton;
        o->setObjectName(QStringLiteral("optDepartment%1").arg(i));
        o->setVisible(false);
        QObject::connect(o, &QRadioButton::clicked, owner, UserAction::guarded([clicked, i, o] {
            // The caller's handler runs first because it may switch the department; only
            // afterwards does comparing the codes tell whether this option's department is the
            // current one.
            clicked(i);
            // The user's pick stands over a section a window lent the program for its press.
            if (G().gRevenueID.trimmed() == tag(o).trimmed())
                SectionState::notePick();
        }));
        options.append(o);
        row->addWidget(o);
    }
    row->addStretch();
    layout->addLayout(row);
    return options;
}

void fill(const QList<QRadioButton *> &options)
{
    const Globals &g = G();
    ModFunc::LoadDepartments(true);
    // Stops at the first empty code; value(i) also gives empty text past the end of the list.
    for (int i = 0; i < options.size() && !g.gDeptRevenueIDs.value(i).isEmpty(); ++i) {
        QRadioButton *o = options.at(i);
        o->setText(g.gDeptRevenueIDs.at(i));
        o->setProperty("Tag", g.gDeptRevenueIDs.at(i));
        o->setToolTip(g.gDeptSectionNames.value(i));
        o->setVisible(true);
    }
}

int currentPosition(const QList<QRadioButton *> &options)
{
    const int position = ModFunc::FindUserDepartment(G().gSectionGType, true);
    // A position of 0 asks for index -1, for which value gives null, and an option without a
    // caption was not filled; both yield 0.
    const QRadioButton *o = options.value(position - 1);
    return o && !o->text().isEmpty() ? position : 0;
}

int fillAndCheckCurrent(const QList<QRadioButton *> &options)
{
    fill(options);
    const int position = currentPosition(options);
    // setChecked does not emit clicked, so the handler given to make does not run here.
    if (position >= 1)
        options.at(position - 1)->setChecked(true);
    return position;
}

QString tag(const QRadioButton *option)
{
    return option ? option->property("Tag").toString() : QString();
}

bool switchTo(const QRadioButton *option)
{
    if (!option || !StoredProcs::SwitchDepartment(tag(option)))
        return false;
    StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    return true;
}

} // namespace DepartmentOptions
