/*
 * Builds the main window, lays its views over one another, and runs the window's life from
 * start-up to close. The constructor creates the controls first and connects the editor's signals
 * at the end of that view, then sets the view flags, and only then runs FormCreate, which loads
 * the stored data into controls that must already exist. Closing the window and the end of the
 * session share FormCloseQuery, which can refuse. Enter and Esc are turned into clicks on the
 * default or cancel button of the view in sight.
 */
#include "Zelvik_u.h"

#include "gateways/inifile.h"
#include "resources/glyphs.h"
#include "toolkit/bit_button.h"
#include "toolkit/combo_edit.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/edit.h"
#include "toolkit/layout.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/program_folder.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/status_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/window_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

// Set by the constructor and cleared by the destructor, so it is null before the window is built
// and after it is gone.
TForm1* Form1 = nullptr;

namespace {

// The inside of the window, without the frame. The status bar starts at 258 and is 22 high, so it
// ends exactly at the height of 280.
constexpr int kClientWidth = 418;
constexpr int kClientHeight = 280;

} // namespace

// The hints name the buttons one by one and leave out the maximise button, since the size is
// fixed. The stay-on-top hint matches sbtop, which starts pressed.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , OpenDialog1(FileDialog::Mode::Open,
                  QStringLiteral("textove subory (txt)|*.txt|vsetky(*.*)|*.*"))
    , SaveDialog1(FileDialog::Mode::Save, QStringLiteral("textove subory(txt)|*.txt"),
                  QStringLiteral("txt"), true)
    , OpenDialog2(FileDialog::Mode::Open, QStringLiteral("exename(*.exe)|*.exe|vsetko(*.*)|*.*"))
{
    // Set before anything is built, so that code reached from the builders or from FormCreate
    // already finds the window through Form1.
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zelvik"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Built bottom view first, so that each view lies over the ones below it.
    buildInfoView();
    buildSettingsView();
    buildAddressBookView();
    buildEditorView();
    buildStatusBar();
    // Must follow the builders: the chain begins with editor controls that are null until
    // buildEditorView has run.
    setTabOrders();
    applyGlyphs(this);

    views_.setViews({Panel5, Panel6, pnlsetup, Panel4});
    // Both flags are set before the single apply(), so the half-set state is never applied. Later
    // changes go through setViewFlag, which applies each one at once.
    views_.setFlag(Panel5, true);
    views_.setFlag(pnlsetup, true);
    views_.apply();

    guarded(this, [this] { FormCreate(); });
    // The style follows the stay-on-top button even when the creation stopped
    // early, so that the window and the button never disagree.
    setStayOnTop(sbtop->isChecked());
    Memo1->setFocus();
}

TForm1::~TForm1()
{
    // Cleared only if it still names this window; a window built later would have put itself
    // there.
    if (Form1 == this)
        Form1 = nullptr;
}

// Positions count from the parent panel's corner, as left, top, width and height: sbnovy at top 7
// with height 25 ends at 32, where sbopen begins. Qt's parent links own the controls, so nothing
// here is deleted by hand.
void TForm1::buildEditorView()
{
    Panel5 = placed(new Panel(this, Panel::Bevel::Lowered), "Panel5", 0, 0, 417, 257);

    Panel2 = placed(new Panel(Panel5), "Panel2", 8, 8, 113, 241);
    sbnovy = placedSpeedButton(Panel2, "sbnovy", 8, 7, 97, 25, QStringLiteral("Nová sms"),
                               QStringLiteral("Otvoriť novú sms správu alebo textovy súbor"));
    sbopen = placedSpeedButton(Panel2, "sbopen", 8, 32, 97, 25, QStringLiteral("Otvoriť sms"),
                               QStringLiteral("Otvoriť existujúcu sms správu alebo textový súbor"));
    // Has the same rectangle as sbsaveas below. It starts hidden and disabled, so only sbsaveas is
    // seen there; showing both would lay one over the other.
    sbsave = placedSpeedButton(Panel2, "sbsave", 8, 56, 97, 25, QStringLiteral("Ulozit text  "));
    sbsave->setSpacing(10);
    sbsave->setEnabled(false);
    sbsave->setVisible(false);
    sbsaveas = placedSpeedButton(Panel2, "sbsaveas", 8, 56, 97, 25, QStringLiteral("Uloziť sms"),
                                 QStringLiteral("Uložit text"));
    sbtop = placedSpeedButton(Panel2, "sbtop", 8, 80, 97, 25, QStringLiteral("Vždy navrchu"),
                              QStringLiteral("Okno programu ostane stále navrchu."));
    // A group of one whose button may also be released: this makes sbtop an on/off switch, whose
    // state setStayOnTop follows.
    sbtop->setGroupIndex(1);
    sbtop->setAllowAllUp(true);
    sbtop->setChecked(true);
    SpeedButton6 =
        placedSpeedButton(Panel2, "SpeedButton6", 8, 104, 97, 25, QStringLiteral("Copy tel.číslo"),
                          QStringLiteral("Kopíruj telefonne číslo"));
    SpeedButton6->setEnabled(false);
    sbcopy = placedSpeedButton(
        Panel2, "sbcopy", 8, 128, 97, 25, QStringLiteral("Copy sms"),
        QStringLiteral("Ak nie je vyznačený žiadny text - kopíruje sa celá sms,inak iba to čo "
                       "je vyznačené."));
    sbcopy->setEnabled(false);
    SpeedButton2 =
        placedSpeedButton(Panel2, "SpeedButton2", 8, 152, 97, 25, QStringLiteral("Vymazať"),
                          QStringLiteral("Vymaže všetok text"));
    SpeedButton2->setEnabled(false);
    sbtnrozdel =
        placedSpeedButton(Panel2, "sbtnrozdel", 8, 176, 97, 25, QStringLiteral("Rozdeľ sms"),
                          QStringLiteral("Rozdelí sms správu na požadovaný počet znakov."));
    sbtnrozdel->setEnabled(false);
    SBEND = placedSpeedButton(Panel2, "SBEND", 8, 208, 25, 25, QString(14, u' '),
                              QStringLiteral("Koniec"));
    SBEND->setMargin(2);
    SpeedButton8 = placedSpeedButton(Panel2, "SpeedButton8", 40, 208, 25, 25, {},
                                     QStringLiteral("Nastavenia programu"));
    sbtinfo = placedSpeedButton(Panel2, "sbtinfo", 72, 208, 33, 25, {},
                                QStringLiteral("Info o programe a autorovi"));
    for (SpeedButton* button :
         {sbnovy, sbopen, sbsave, sbsaveas, sbtop, SpeedButton6, sbcopy, SpeedButton2, sbtnrozdel})
        button->setMargin(0);

    Panel3 = placed(new Panel(Panel5), "Panel3", 128, 8, 281, 57);
    Label2 = placedLabel(Panel3, "Label2", QStringLiteral("Meno"), 16, 8, 27, 13);
    ComboBox1 = placed(new ComboEdit(Panel3), "ComboBox1", 56, 8, 161, 21);
    Label7 = placedLabel(Panel3, "Label7", QStringLiteral("Tel.číslo"), 8, 32, 40, 13);
    Edit1 = placed(new QLineEdit(Panel3), "Edit1", 56, 32, 161, 21);
    SpeedButton3 =
        placedSpeedButton(Panel3, "SpeedButton3", 224, 8, 49, 41, QStringLiteral("Adresár"),
                          QStringLiteral("Telefonny adresár"));
    SpeedButton3->setGlyphLayout(SpeedButton::GlyphLayout::Bottom);
    SpeedButton3->setSpacing(2);

    Memo1 = placed(new Memo(Panel5), "Memo1", 128, 64, 281, 113);
    // Works on a copy of the palette and changes only the background role, so the text and
    // selection colours stay as they were.
    QPalette memoColors = Memo1->palette();
    memoColors.setColor(QPalette::Base, QColor(128, 255, 255));
    Memo1->setPalette(memoColors);

    Panel1 = placed(new Panel(Panel5), "Panel1", 128, 176, 281, 33);
    Label1 = placedLabel(Panel1, "Label1", QStringLiteral("Maximálny počet znakov"), 16, 8, 129, 17,
                         true);
    SpinEdit1 = placed(new SpinEdit(Panel1), "SpinEdit1", 192, 3, 57, 22);
    // Zero is a valid entry with a meaning of its own, as the tip tells the user: it stands for
    // the largest limit, 61225, while a typed limit ends at 10000.
    SpinEdit1->setMinValue(0);
    SpinEdit1->setMaxValue(10000);
    SpinEdit1->setToolTip(
        QStringLiteral("Zadaj maximálny počet znakov sms správy, 0 = maximálne 61225 znakov"));

    Panel7 = placed(new Panel(Panel5), "Panel7", 128, 216, 281, 33);
    Label5 = placedLabel(Panel7, "Label5", QStringLiteral("Spusť"), 8, 8, 33, 17, true);
    // The validator set below has this control as its parent and is deleted with it.
    cborun = placed(new ComboEdit(Panel7), "cborun", 40, 7, 177, 21);
    // The address goes to the settings file: what it shows is what is stored.
    cborun->setValidator(new CodePageValidator(cborun));
    cborun->setToolTip(QStringLiteral("Zadaj url adresu stránky,z ktorej posielaš sms."));
    SpeedButton7 = placedSpeedButton(Panel7, "SpeedButton7", 225, 7, 48, 22, QStringLiteral("Choď"),
                                     QStringLiteral("Spustí internetový prehliadač"));
    SpeedButton7->setSpacing(1);
    SpeedButton7->setEnabled(false);

    // Connected last, so that the starting values set above run none of these handlers.
    connectEditorView();
}

// Every connection goes through bind, so a handler runs inside the error box guard and no longer
// once the gate is closed. A plain connect() would lose both.
void TForm1::connectEditorView()
{
    bind(sbnovy, &SpeedButton::clicked, [this] { sbnovyClick(); });
    bind(sbopen, &SpeedButton::clicked, [this] { sbopenClick(); });
    bind(sbsave, &SpeedButton::clicked, [this] { sbsaveClick(); });
    bind(sbsaveas, &SpeedButton::clicked, [this] { sbsaveasClick(); });
    bind(sbtop, &SpeedButton::clicked, [this] { sbtopClick(); });
    bind(SpeedButton6, &SpeedButton::clicked, [this] { SpeedButton6Click(); });
    bind(sbcopy, &SpeedButton::clicked, [this] { sbcopyClick(); });
    bind(SpeedButton2, &SpeedButton::clicked, [this] { SpeedButton2Click(); });
    bind(sbtnrozdel, &SpeedButton::clicked, [this] { sbtnrozdelClick(); });
    bind(SBEND, &SpeedButton::clicked, [this] { SBENDClick(); });
    bind(SpeedButton8, &SpeedButton::clicked, [this] { SpeedButton8Click(); });
    bind(sbtinfo, &SpeedButton::clicked, [this] { sbtinfoClick(); });
    bind(SpeedButton3, &SpeedButton::clicked, [this] { SpeedButton3Click(); });
    bind(SpeedButton7, &SpeedButton::clicked, [this] { SpeedButton7Click(); });
    bind(ComboBox1, &ComboEdit::changed, [this] { ComboBox1Change(); });
    bind(Edit1, &QLineEdit::textChanged, [this] { Edit1Change(); });
    bind(cborun, &ComboEdit::changed, [this] { cborunChange(); });

    bind(Memo1, &Memo::changed, [this] { Memo1Change(); });
    // A click runs the same handler as a change, so a call of Memo1Change does not prove that the
    // text was edited.
    bind(Memo1, &Memo::clicked, [this] { Memo1Change(); });
    bind(Memo1, &Memo::doubleClicked, [this] { Memo1DblClick(); });
    bind(Memo1, &Memo::mouseDown, [this](Qt::MouseButton button) { Memo1MouseDown(button); });
    bind(Memo1, &Memo::mouseMoved, [this] { Memo1MouseMove(); });
    bind(Memo1, &Memo::mouseUp, [this](Qt::MouseButton button) { Memo1MouseUp(button); });
    // The selection counter follows every change of the selection, whatever
    // made it: keyboard, select all, undo, or the program.
    bind(Memo1, &Memo::selectionLengthChanged, [this] { UpdateCounters(); });
    bind(SpinEdit1, &SpinEdit::changed, [this] { SpinEdit1Change(); });
}

void TForm1::buildStatusBar()
{
    StatusBar1 = placed(new StatusBar(this), "StatusBar1", 0, 258, 418, 22);
    StatusBar1->addPanel(150, QStringLiteral("Vložene :"));
    StatusBar1->addPanel(150, QStringLiteral("Ostáva :"));
    StatusBar1->addPanel(50, QStringLiteral("Vyznačené : "));
}

// Joins the controls of all views into one chain. The lists of the other views come from
// setViewTabOrder; a view without a list adds nothing and the chain runs on past it.
void TForm1::setTabOrders()
{
    // The editor view first, then the info view, the address book view and the
    // settings view; within each as laid out.
    QList<QWidget*> chain = {Memo1, SpinEdit1, ComboBox1, Edit1, cborun};
    for (QWidget* view : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Panel6),
                          static_cast<QWidget*>(pnlsetup)})
        chain.append(viewTabOrders_.value(view));
    // Linked from front to back, because setTabOrder moves the second control to just behind the
    // first: A-B must come before B-C. Five controls give four links.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

// Only stores the list, so it must be called before setTabOrders reads it. A second call for the
// same view replaces the first list.
void TForm1::setViewTabOrder(const QWidget* view, QList<QWidget*> controls)
{
    viewTabOrders_.insert(view, std::move(controls));
}

void TForm1::setViewFlag(QWidget* view, bool flag)
{
    views_.setFlag(view, flag);
    views_.apply();
}

// Takes the whole primary screen. On 1920 by 1080 with margins of 1, and 30 at the top, the window
// of 418 by 280 becomes 420 by 311, its frame corner lands at 750, 384 and its inside at 751, 414.
// On a screen smaller than the window, qMax keeps the corner at the screen's edge. Without a
// screen the position is left alone.
void TForm1::placeAtScreenCentre(const QMargins& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize whole = size().grownBy(frame);
    const QPoint frameCorner(area.x() + qMax(0, (area.width() - whole.width()) / 2),
                             area.y() + qMax(0, (area.height() - whole.height()) / 2));
    // Placed by its inside, which means the same before and after Qt learns
    // of the frame.
    setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), size()));
}

void TForm1::showEvent(QShowEvent* event)
{
    // Centred once, frame included, while the window is created but not yet
    // on the screen: it appears in its place and never moves in sight.
    // Without a frame to expect the inside is centred.
    if (!placed_) {
        // Later show events skip this block. setStayOnTop shows the window again after each
        // change, and without the flag it would jump back to the centre from where the user had
        // put it.
        placed_ = true;
        placeAtScreenCentre(expectedFrameMargins(this));
    }
    QWidget::showEvent(event);
}

void TForm1::FormCreate()
{
    // The file names are appended directly, so filesFolder() has to end with a separator. Both
    // paths are set before the loads below.
    AddressBookPath = filesFolder() + QStringLiteral("adrbook.txt");
    SettingsPath = filesFolder() + QStringLiteral("zelvik.ini");
    Modified = false;
    // The arguments are column, then row: both headings stand in row 0.
    StringGrid1->setCellText(0, 0, QStringLiteral("Meno "));
    StringGrid1->setCellText(1, 0, QStringLiteral("Telefon "));
    // The loads come before the pickers, which are filled from the loaded address book and page
    // list. An exception in one step skips the steps after it.
    LoadAddressBook();
    LoadSettings();
    FillNamePicker();
    FillPagePicker();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !activated_) {
        // Set before FormActivate runs, so that a box opened there, which makes the window active
        // again when it closes, cannot start it a second time.
        activated_ = true;
        const bool result = QWidget::event(event);
        guarded(this, [this] { FormActivate(); });
        return result;
    }
    return QWidget::event(event);
}

bool TForm1::isStayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm1::setStayOnTop(bool onTop)
{
    // Nothing to change means no rebuild and no flicker; the constructor's call normally ends
    // here.
    if (isStayOnTop() == onTop)
        return;
    // Changing the flag rebuilds the native window and hides it; the window
    // keeps its place and is shown again at once.
    const QPoint place = pos();
    // Read before the flag changes, since that change hides the window. During construction it is
    // false, so the window does not appear before its owner shows it.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(place);
    if (shown)
        show();
}

void TForm1::sbtopClick()
{
    // Marks the setting as the user's own change, so that the close writes it even if the last
    // load never reached it.
    settingStates.setChanged(Setting::StayOnTop);
    setStayOnTop(sbtop->isChecked());
}

void TForm1::SBENDClick()
{
    // Goes through closeEvent, so this button asks the same questions as the one in the title bar.
    close();
}

void TForm1::FormCloseQuery(bool& CanClose)
{
    // The text is asked about first. If that stops the close, the address book question is not
    // asked, and in either case no settings are written.
    if (!askToSaveTextAtClose() || !askToSaveAddressBookAtClose()) {
        CanClose = false;
        return;
    }
    setViewFlag(pnlsetup, true);
    CanClose = saveSettingsAtClose(true);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    // If FormCloseQuery fails midway, canClose may still hold its starting value of true, so the
    // failure itself has to refuse the close.
    if (!guarded(this, [&] { FormCloseQuery(canClose); }))
        canClose = false;
    event->setAccepted(canClose);
}

bool TForm1::sessionEnding(bool interactionAllowed)
{
    // Skips FormCloseQuery, as its questions need the user, and goes straight to the settings.
    if (!interactionAllowed) {
        setViewFlag(pnlsetup, true);
        return saveSettingsAtClose(false);
    }
    bool canClose = true;
    if (!guarded(this, [&] { FormCloseQuery(canClose); }))
        canClose = false;
    return canClose;
}

// Any key but Esc counts as Enter and looks for the default button; Esc looks for the cancel
// button. Returns null when no enabled, visible button fits.
QPushButton* TForm1::dialogKeyButton(int key) const
{
    // Only the view the user sees answers: covered views are hidden, so their
    // buttons are not visible here.
    const bool enter = key != Qt::Key_Escape;
    for (QWidget* view : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(pnlsetup),
                          static_cast<QWidget*>(Panel6), static_cast<QWidget*>(Panel5)}) {
        for (auto* button : view->findChildren<BitButton*>()) {
            const bool wanted = enter ? button->isDefault() : button->isCancel();
            if (wanted && button->isEnabled() && button->isVisible())
                return button;
        }
    }
    return nullptr;
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is let through because the numeric pad's Enter carries it, and Shift
    // makes no difference. Ctrl+Enter or Alt+Enter goes on to the base class, as does a key that
    // finds no button.
    if (dialogkeys::isDialogKey(event->key()) &&
        !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        if (QPushButton* button = dialogKeyButton(event->key())) {
            event->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
