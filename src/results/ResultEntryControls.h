#pragma once

#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

// The controls of the result entry window that its panels read and drive, handed to each panel
// when the window makes it.
struct ResultEntryControls
{
    // The request and the patient.
    QLineEdit *hospNo = nullptr; // txtHospNo
    QLineEdit *hospitalNo = nullptr; // txtHospitalNo
    QLineEdit *admNo = nullptr; // txtAdmNo
    QLineEdit *roomNo = nullptr; // txtRoomNo
    QLineEdit *patientName = nullptr; // txtPatientName
    QLineEdit *transNo = nullptr; // txtTransNo
    QLineEdit *transNum = nullptr; // txtTransNum
    QLineEdit *birth = nullptr; // txtBirth
    QLineEdit *radio = nullptr; // txtRadio
    QLabel *admDiagnosis = nullptr; // txtAdmDiagnosis
    QLabel *surgical = nullptr; // txtSurgical
    // The window's frames.
    QWidget *header = nullptr; // Picture2
    QFrame *entry = nullptr; // pctEntry
    QFrame *buttons = nullptr; // pctButtons
    QTextEdit *interpretation = nullptr; // txtInterpretation
    // The reason panel of an edit of a verified result.
    QFrame *reason = nullptr; // pctReasonEdit
    QLineEdit *reasonRemark = nullptr; // txtReasonEdit
    QList<QCheckBox *> classification; // chkClassification0..3
    QPushButton *saveReason = nullptr; // imgSaveReasonEdit
    QPushButton *closeReason = nullptr; // Image12
};
