// Copy, clear and split of the whole message.

#include "app/Zelvik_u.h"

void TForm1::sbcopyClick() {}

void TForm1::SpeedButton2Click() {}

void TForm1::sbtnrozdelClick() {}
