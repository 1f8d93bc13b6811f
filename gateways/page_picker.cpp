// The page field, its first activation, and the browser launch.

#include "app/Zelvik_u.h"

void TForm1::FillPagePicker() {}

void TForm1::FormActivate() {}

void TForm1::cborunChange() {}

void TForm1::SpeedButton7Click() {}
