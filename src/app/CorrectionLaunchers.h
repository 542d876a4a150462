#pragma once

class QWidget;

// The main window's launchers of charge corrections, which start from a request of the current
// department found through the request search in cancel mode.
namespace CorrectionLaunchers {
// The request cancellation with the request (or requests) and charge slip found.
void CancelRequest(QWidget *parent);
// The credit memo with the patient, visit, charge slip and date of the request found.
void CreditMemo(QWidget *parent);
} // namespace CorrectionLaunchers
