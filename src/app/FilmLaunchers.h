#pragma once

class QWidget;

// The main window's film launchers that start from a picked request.
namespace FilmLaunchers {
// The film corrections: the films used, or (after No) the films spoiled, and the film inventory
// of used and spoiled films. Each film window records what it saves itself, in one
// transaction; nothing is posted again here.
enum Kind { Adjustment = 1, Inventory = 2 };
void UpdateFilmsUsed(Kind kind, QWidget *parent);
// Lending or return of the request's films.
void BorrowFilms(QWidget *parent);
} // namespace FilmLaunchers
