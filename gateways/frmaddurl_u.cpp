#include "frmaddurl_u.h"

Tfrmaddurl* frmaddurl = nullptr;

Tfrmaddurl::Tfrmaddurl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmaddurl"));
    setWindowTitle(QStringLiteral("Zelvik"));
    setFixedSize(494, 150);
}
