#pragma once

#include <QString>

class QLineEdit;
class Rows;

// The doctor look-ups: what the user typed in a doctor field (a code, part of a name, or
// nothing) becomes one doctor. A text that names exactly one doctor (a code as typed or
// upper-cased, or a whole name) is taken at once; one that matches several opens the pick list;
// one that matches none says "Item does not exists.". A look-up that answers false leaves the
// four properties as they were.
class DoctorLookup
{
public:
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString DoctorID;

protected:
    struct Modes
    {
        QString procedure;
        QString exact;
        QString count;
        QString list;
        QString fetch; // the mode that reads the picked doctor, first row
        QString title;
    };
    bool lookUp(const Modes &modes, const QString &criteria);
    // The look-up's first step alone: the doctor the text names exactly, with no list and no
    // message.
    bool named(const Modes &modes, const QString &criteria);

private:
    void take(const Rows &doctor);
};

class clsRadiologist : public DoctorLookup
{
public:
    bool Validate(const QString &criteria); // radiologists
    bool ValidateResident(const QString &criteria); // resident doctors
    // The radiologist (the resident) the text names exactly, as Validate (ValidateResident)
    // takes him at once: no list, no message.
    bool Names(const QString &criteria, bool resident);

    // Looks up the radiologist the code box names; on a match the box takes the code and
    // `name` "First Last". A database error is shown, the boxes stay as they were.
    static void fillBoxes(QLineEdit *code, QLineEdit *name);

private:
    static Modes radiologists();
    static Modes residents();
};

class clsResidentDoctors : public DoctorLookup
{
public:
    bool Validate(const QString &criteria);
};

class clsSonologist : public DoctorLookup
{
public:
    bool Validate(const QString &criteria);
};
