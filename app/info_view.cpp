// The info view, uncovered by narrowing the editor view step by step.

#include "info_view.h"

#include "app/link_label.h"
#include "resources/glyphs.h"
#include "toolkit/layout.h"
#include "toolkit/panel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

namespace {

// Where the program's makers can be reached. Reserved example addresses until
// real ones exist.
namespace contact {
// Has no scheme and serves as both the caption and the link of the web label, so the text shown is
// exactly the text handed on to be opened.
const QString webAddress = QStringLiteral("www.example.org");
const QString mailDomain = QStringLiteral("example.org");
const QString firstMailbox = QStringLiteral("info");
const QString secondMailbox = QStringLiteral("chyby");

// What a mail label shows: the scheme and the mailbox without its domain, so "info" reads
// mailto:info. mailLink() extends this same text, so the caption and the link cannot drift apart.
QString mailCaption(const QString& mailbox)
{
    return QStringLiteral("mailto:") + mailbox;
}

QString mailLink(const QString& mailbox)
{
    return mailCaption(mailbox) + u'@' + mailDomain;
}
} // namespace contact

const QString kAuthorLine = QStringLiteral("Autori: tím programu Zelvik");
const QString kTitle = QStringLiteral("ZELvik   1.0");

// Hard lines: each but the last ends with one space.
const QStringList kDescription = {
    QStringLiteral("Tento jednoduchý program slúži na prípravu sms správ pred ich "),
    QStringLiteral("odoslaním cez internet pomocou www stránok.Vhodný je najmä pre "),
    QStringLiteral("užívateľov pripojených do internetu pomocou telefonnej linky.Správu "),
    QStringLiteral("napíšete bez pripojenia.Pripomienky, vylepšenia a hlásenia chýb "),
    QStringLiteral("posielajte na e-mailové adresy uvedené nižšie."),
};

// The system's light 3D colour: between the button face and the light edge
// of a bevel.
QColor threeDLight(const QPalette& colors)
{
    // Each channel is averaged with whole-number division: a face of 212 and a light of 255 give
    // 467 / 2 = 233. The alpha is not carried over, so the result is opaque.
    const QColor face = colors.color(QPalette::Button);
    const QColor light = colors.color(QPalette::Light);
    return QColor((face.red() + light.red()) / 2, (face.green() + light.green()) / 2,
                  (face.blue() + light.blue()) / 2);
}

// Makes one of the two stacked copies of the title. They share text, top and size; the left edge,
// the slant and the colours differ. With 72 for the shadow and 66 for the title, the shadow stands
// 6 pixels further right.
QLabel* titleLabel(QWidget* parent, const char* name, int left, bool shadow)
{
    QLabel* label = placedLabel(parent, name, kTitle, left, 16, 249, 33, true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Title and shadow read the same way on every system, or the shadow
    // would not match the title.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setForegroundRole(QPalette::WindowText);
    QFont font = label->font();
    font.setPixelSize(32);
    font.setBold(true);
    font.setItalic(shadow);
    label->setFont(font);
    // The shadow fills its whole rectangle, so it has to be created before the title, which it
    // would otherwise cover.
    if (shadow) {
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, QColor(192, 192, 192));
        label->setPalette(colors);
        label->setBackgroundRole(QPalette::Button);
        label->setAutoFillBackground(true);
    }
    return label;
}

LinkLabel* linkLabel(QWidget* parent, const char* name, int left, const QString& caption,
                     const QString& link, const QString& hint)
{
    // The width starts at 0 and comes from adjustSize() below, which must follow the font and the
    // caption, since both decide the size.
    auto* label = placed(new LinkLabel(parent), name, left, 184, 0, 13);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setUnderline(true);
    label->setFont(font);
    label->setText(caption);
    label->setLink(link);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    label->setEnterColor(QColor(255, 0, 0));
    label->setLeaveColor(QColor(0, 0, 255));
    label->setVisitedColor(QColor(0, 0, 128));
    // Setting the leave colour does not recolour the label, which the constructor made black;
    // without this call the link would stay black until the mouse first passed over it.
    label->setFontColor(label->leaveColor());
    label->adjustSize();
    return label;
}

} // namespace

// Builds the outer panel, which holds the button, and an inner panel for the rest. Positions count
// from the direct parent: the inner panel ends at 8 + 209 = 217 and the button starts at 224, so
// the two do not overlap.
InfoView::InfoView(QWidget* window, const HandlerGate& gate)
    : Panel(window)
{
    placed(this, "Panel4", 8, 8, 401, 249);
    setAccessibleName(QStringLiteral("Info"));
    setColor(threeDLight(window->palette()));
    auto* inner =
        placed(new Panel(this, Panel::Bevel::Raised, Panel::Bevel::Lowered), "", 8, 8, 385, 209);
    inner->setColor(threeDLight(window->palette()));

    // Created in drawing order: each lies over the ones before it.
    titleLabel(inner, "Label3", 72, true);
    QLabel* authors = placedLabel(inner, "Label4", kAuthorLine, 72, 160, 233, 21, true);
    authors->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    linkLabel(inner, "LnkLabel1", 8, contact::webAddress, contact::webAddress,
              QStringLiteral("Pripoj na www"));
    titleLabel(inner, "Label6", 66, false);
    linkLabel(inner, "LnkLabel2", 304, contact::mailCaption(contact::secondMailbox),
              contact::mailLink(contact::secondMailbox), QStringLiteral("Posli E-mail"));
    linkLabel(inner, "LnkLabel3", 216, contact::mailCaption(contact::firstMailbox),
              contact::mailLink(contact::firstMailbox), QStringLiteral("Posli e-mail"));
    QLabel* icon = placed(new QLabel(inner), "Image1", 24, 16, 32, 32);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(programIcon());

    description_ = placed(new QPlainTextEdit(inner), "Memo2", 16, 64, 353, 73);
    description_->setAccessibleName(QStringLiteral("O programe"));
    description_->setReadOnly(true);
    // enter() puts the focus in this text, so Tab has to lead out of it to the button.
    description_->setTabChangesFocus(true);
    description_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both bars off, nothing shows that text runs past the box, so a longer description has
    // to be checked against its 73 pixels.
    description_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_->document()->setDocumentMargin(2);
    // defaultTextOption() returns a copy: the centring counts only once it is set back, and the
    // other options are kept.
    QTextOption centred = description_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    description_->document()->setDefaultTextOption(centred);
    // The line breaks make each piece a paragraph of its own, which is still wrapped if it is
    // wider than the box.
    description_->setPlainText(kDescription.join(u'\n'));

    okButton_ = placed(new QPushButton(QStringLiteral("Ok"), this), "btnOkinfo", 152, 224, 97, 17);
    // Neither the default nor the cancel button; Enter presses it when it
    // has the focus.
    okButton_->setAutoDefault(true);
    // The view does not hide itself: MainWindow::closeInfo() answers the signal by widening the
    // editor view over it again.
    gate.bind(this, okButton_, &QPushButton::clicked, [this] { emit closeRequested(); });
}

// MainWindow::showInfo() calls this last, once its narrowing loop has uncovered the view.
void InfoView::enter()
{
    description_->setFocus(Qt::OtherFocusReason);
}

// MainWindow::setTabOrders() puts these between the editor view's and the address book view's
// controls. The link labels are left out, as they take no focus.
QList<QWidget*> InfoView::tabOrder() const
{
    return {description_, okButton_};
}
