// The address book file: two lines per entry, name then number.

#include "app/Zelvik_u.h"

void TForm1::LoadAddressBook() {}

void TForm1::SaveAddressBook() {}
