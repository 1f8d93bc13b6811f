// The info view, uncovered by narrowing the editor view step by step.

#include "app/Zelvik_u.h"
#include "toolkit/layout.h"
#include "toolkit/panel.h"

#include <QPushButton>

void TForm1::buildInfoView()
{
    Panel4 = placed(new Panel(this), "Panel4", 8, 8, 401, 249);
    Panel4->setColor(palette().color(QPalette::Midlight));
    btnOkinfo =
        placed(new QPushButton(QStringLiteral("Ok"), Panel4), "btnOkinfo", 152, 224, 97, 17);
    setViewTabOrder(Panel4, {btnOkinfo});
    bind(btnOkinfo, &QPushButton::clicked, [this] { btnOkinfoClick(); });
}

void TForm1::sbtinfoClick()
{
    setViewFlag(Panel4, true);
    setViewFlag(pnlsetup, false);
    setViewFlag(Panel6, false);
    // Each step is painted before the next; no input is handled meanwhile.
    do {
        Panel5->resize(Panel5->width() - 3, Panel5->height());
        setViewFlag(Panel5, true);
        repaint();
    } while (Panel5->width() > 4);
    setWindowTitle(QStringLiteral("ZELvik - Info o programe a autorovi "));
}

void TForm1::btnOkinfoClick()
{
    do {
        Panel5->resize(Panel5->width() + 3, Panel5->height());
        setViewFlag(Panel5, true);
        repaint();
    } while (Panel5->width() < 418);
    Panel5->resize(417, Panel5->height());
    setViewFlag(Panel4, false);
    setViewFlag(pnlsetup, true);
    setWindowTitle(QStringLiteral("ZELvik ") + CurrentFileName);
}
