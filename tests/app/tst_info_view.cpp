// The info view: its layout and texts, the reveal and hide animations, and the
// link labels.

#include "program_fixture.h"

#include "app/link_label.h"
#include "resources/glyphs.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/shell.h"
#include "toolkit/speed_button.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The trailing space belongs to the caption; the comparisons are exact.
const QString kInfoCaption = QStringLiteral("ZELvik - Info o programe a autorovi ");

// What the window showed at each repaint while a handler ran.
struct Frame {
    // eventFilter() fills these fields by position, so their order must match its braces: the
    // width of "Panel5", the flags of "Panel4", "pnlsetup" and "Panel6", then the window title.
    int editorWidth = 0;
    bool infoFlag = false;
    bool settingsFlag = false;
    bool addressBookFlag = false;
    QString caption;
};

// Records a frame at every paint of the main window itself.
class FrameRecorder : public QObject {
public:
    // The recorder starts at once and stops by itself, since Qt drops an event filter when the
    // filter object is destroyed. Where it is declared in a test therefore decides which repaints
    // are counted.
    explicit FrameRecorder(QWidget* window) { window->installEventFilter(this); }
    QList<Frame> frames;
    // Optional hook, run once from inside the first paint event, that is, while the handler under
    // test is still at work.
    std::function<void()> atFirstFrame;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The state is read as the paint event arrives, before the window handles it, so a
            // frame holds what the handler had set up to that moment.
            frames.append({control<Panel>("Panel5")->width(), viewFlag(control<Panel>("Panel4")),
                           viewFlag(control<Panel>("pnlsetup")), viewFlag(control<Panel>("Panel6")),
                           mainWindow()->windowTitle()});
            if (frames.size() == 1 && atFirstFrame)
                atFirstFrame();
        }
        // Returning false lets the event go on to the window, which paints as usual.
        return false;
    }
};

// Reduces the frames to the run of different widths, since one step may be painted more than once:
// 414, 414, 411 becomes 414, 411. Only neighbours are merged, so a width that comes back later
// still shows up as an error.
QList<int> widths(const QList<Frame>& frames)
{
    QList<int> result;
    for (const Frame& frame : frames)
        if (result.isEmpty() || result.last() != frame.editorWidth)
            result.append(frame.editorWidth);
    return result;
}

// Lists the widths from "from" to "to", both ends included if the step meets them: steps(6, 12, 3)
// gives 6, 9, 12. The sign of "by" selects the end test; zero would never finish.
QList<int> steps(int from, int to, int by)
{
    QList<int> result;
    for (int width = from; by < 0 ? width >= to : width <= to; width += by)
        result.append(width);
    return result;
}

// Lines the text shows, wrapped lines counted.
int shownLines(QPlainTextEdit* memo)
{
    int lines = 0;
    // The count is taken from the text layout and not from the newlines, so it depends on the
    // width and font the memo has at that moment.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

} // namespace

// Tests the info view as a user meets it: reveal() and hide() click the buttons, and the handlers
// run their whole animation before the click returns, so the end state can be checked straight
// away. What happens in between is caught by a FrameRecorder on the main window. Opening a link
// never leaves the test, because init() puts a launcher in place that notes the request in
// "launches" and answers with "launchResult".
class TestInfoView : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs all test functions on one object, so members keep their values between
        // tests and have to be reset here.
        launches.clear();
        launchResult = true;
        // The launcher is replaced before the program starts, so no start-up step can reach the
        // real one. It reads "launchResult" at the time of the call, which lets a test change the
        // answer after init().
        shell::setLauncherForTests([this](const shell::Launch& launch) {
            launches.append(launch);
            return launchResult;
        });
        fixture = std::make_unique<ProgramFixture>();
        fixture->start();
    }
    void cleanup()
    {
        // The program goes first and the launcher after it, so a request made during shutdown
        // would still end up in the test.
        fixture.reset();
        shell::setLauncherForTests({});
    }

    void layout_data();
    void layout();
    void textsFitTheirPlaces();
    void description();
    void titleAndShadow();
    void programIconEverywhere();

    void revealPaintsEveryStep();
    void hidePaintsEveryStep();
    void noInputDuringAnimation();
    void returnCaptionKeepsFile();
    void settingsFlagSetAfterVisit();
    void editorViewKeepsItsState();
    void enterOnFocusedOkReturns();

    void newLinkLabelHasNoLook();
    void linkColours_data();
    void linkColours();
    void linkThatCannotOpen();
    void onlyALeftClickOpens_data();
    void onlyALeftClickOpens();

    void glyphs_data();
    void glyphs();

private:
    void reveal() { QTest::mouseClick(control<SpeedButton>("sbtinfo"), Qt::LeftButton); }
    void hide() { QTest::mouseClick(control<QPushButton>("btnOkinfo"), Qt::LeftButton); }

    std::unique_ptr<ProgramFixture> fixture;
    QList<shell::Launch> launches;
    bool launchResult = true;
};

// The places are relative to the parent of the widget: the view within the window, the button
// within the view, the labels and the memo within the inner panel.
void TestInfoView::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Panel4") << "Panel4" << QRect(8, 8, 401, 249);
    QTest::newRow("Image1") << "Image1" << QRect(24, 16, 32, 32);
    QTest::newRow("Label3") << "Label3" << QRect(72, 16, 249, 33);
    // Same size and height as "Label3" but 6 pixels further left; the offset makes the one look
    // like the shadow of the other.
    QTest::newRow("Label6") << "Label6" << QRect(66, 16, 249, 33);
    QTest::newRow("Memo2") << "Memo2" << QRect(16, 64, 353, 73);
    QTest::newRow("Label4") << "Label4" << QRect(72, 160, 233, 21);
    QTest::newRow("btnOkinfo") << "btnOkinfo" << QRect(152, 224, 97, 17);
}

void TestInfoView::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto* widget = control<QWidget>(name.toLatin1().constData());
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), place);
}

void TestInfoView::textsFitTheirPlaces()
{
    reveal();
    // The inner panel is reached through one of its labels. It leaves 8 pixels on either side of
    // the view: 8 + 385 + 8 = 401.
    QWidget* inner = control<QLabel>("Label3")->parentWidget();
    QCOMPARE(inner->geometry(), QRect(8, 8, 385, 209));
    for (QLabel* label :
         {control<QLabel>("Label3"), control<QLabel>("Label6"), control<QLabel>("Label4")}) {
        const QFontMetrics metrics(label->font());
        // The width is measured in the label's own font, so a substituted font that runs wider is
        // reported, with the name of the label.
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
    // The link labels size themselves to their captions, side by side on one
    // line of the inner panel.
    const QList<LinkLabel*> links = {control<LinkLabel>("LnkLabel1"),
                                     control<LinkLabel>("LnkLabel3"),
                                     control<LinkLabel>("LnkLabel2")};
    // Left edges in the order of the list above, which is the order on screen and not that of the
    // numbers in the names.
    const QList<int> lefts = {8, 216, 304};
    for (int i = 0; i < links.size(); ++i) {
        LinkLabel* link = links[i];
        QCOMPARE(link->parentWidget(), inner);
        QCOMPARE(link->pos(), QPoint(lefts[i], 184));
        QVERIFY(link->width() >= QFontMetrics(link->font()).horizontalAdvance(link->text()));
        // Both rectangles are in the coordinates of the inner panel. The last link starts at 304,
        // so it may be at most 385 - 304 = 81 pixels wide.
        QVERIFY(inner->rect().contains(link->geometry()));
        // right() is the last pixel inside the label, so "less than" allows neighbours to touch
        // but not to share a column.
        if (i > 0)
            QVERIFY(links[i - 1]->geometry().right() < link->x());
    }
    QVERIFY(
        control<Panel>("Panel4")->rect().contains(control<QPushButton>("btnOkinfo")->geometry()));
}

void TestInfoView::description()
{
    const QStringList lines = control<QPlainTextEdit>("Memo2")->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0],
             QStringLiteral("Tento jednoduchý program slúži na prípravu sms správ pred ich "));
    QCOMPARE(lines[1],
             QStringLiteral("odoslaním cez internet pomocou www stránok.Vhodný je najmä pre "));
    // The third line goes on after this sentence. Together with the loop below, which forbids a
    // full stop followed by a space, it fixes that the next word follows without a gap.
    QVERIFY(lines[2].startsWith(
        QStringLiteral("užívateľov pripojených do internetu pomocou telefonnej linky.")));
    // The first four lines each end in exactly one space and the last in none. The missing spaces
    // after full stops are part of the expected text, so tidying it up would fail here.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(lines[i].endsWith(u' '));
        QVERIFY(!lines[i].endsWith(QStringLiteral("  ")));
        QVERIFY2(!lines[i].contains(QStringLiteral(". ")), qPrintable(lines[i]));
    }
    QVERIFY(!lines[4].endsWith(u' '));
    QVERIFY(control<QPlainTextEdit>("Memo2")->isReadOnly());
    QCOMPARE(control<QPlainTextEdit>("Memo2")->document()->defaultTextOption().alignment(),
             Qt::AlignHCenter);
    // Every line fits: five lines shown, none wrapped, none cut off below.
    reveal();
    // Five lines in the text and five in the layout mean that none was wrapped. The view is
    // revealed first so that the memo is laid out at its real size.
    QCOMPARE(shownLines(control<QPlainTextEdit>("Memo2")), 5);
    QVERIFY(
        control<QPlainTextEdit>("Memo2")->document()->documentLayout()->documentSize().height() <=
        control<QPlainTextEdit>("Memo2")->viewport()->height());
}

void TestInfoView::titleAndShadow()
{
    for (QLabel* label : {control<QLabel>("Label3"), control<QLabel>("Label6")}) {
        QCOMPARE(label->text(), QStringLiteral("ZELvik   1.0"));
        QCOMPARE(label->font().pixelSize(), 32);
        QVERIFY(label->font().bold());
        // The mask leaves only the horizontal part, so the vertical alignment is free to differ.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    QVERIFY(control<QLabel>("Label3")->font().italic());
    QVERIFY(!control<QLabel>("Label6")->font().italic());
    // The colour is read through the foreground role, the one the label draws its text with, and
    // so holds whichever role that is.
    QCOMPARE(
        control<QLabel>("Label3")->palette().color(control<QLabel>("Label3")->foregroundRole()),
        QColor(192, 192, 192));
    QCOMPARE(
        control<QLabel>("Label6")->palette().color(control<QLabel>("Label6")->foregroundRole()),
        mainWindow()->palette().color(QPalette::WindowText));
    QVERIFY(control<QLabel>("Label3")->autoFillBackground());
    // The upper label must not fill its background, or it would wipe out the shadow beneath it.
    QVERIFY(!control<QLabel>("Label6")->autoFillBackground());

    // The black title lies over its shadow, the memo over every label.
    const QObjectList order = control<QLabel>("Label3")->parentWidget()->children();
    QVERIFY(order.indexOf(control<QLabel>("Label6")) > order.indexOf(control<QLabel>("Label3")));
    // The element type is spelled out because the list mixes label classes and the compiler could
    // not deduce a common one.
    for (QWidget* below : std::initializer_list<QWidget*>{
             control<QLabel>("Label3"), control<QLabel>("Label4"), control<LinkLabel>("LnkLabel1"),
             control<QLabel>("Label6"), control<LinkLabel>("LnkLabel2"),
             control<LinkLabel>("LnkLabel3"), control<QLabel>("Image1")})
        QVERIFY(order.indexOf(control<QPlainTextEdit>("Memo2")) > order.indexOf(below));
}

void TestInfoView::programIconEverywhere()
{
    const QImage icon = programIcon().toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(control<QLabel>("Image1")->pixmap().toImage(), icon);
    QVERIFY(!QApplication::windowIcon().isNull());
    // Images of different formats do not compare equal, so the window icon is converted to the
    // format of the reference first.
    QCOMPARE(mainWindow()->windowIcon().pixmap(32, 32).toImage().convertToFormat(icon.format()),
             icon);
}

void TestInfoView::revealPaintsEveryStep()
{
    // The flag is raised beforehand so that finding it down in the first frame proves that the
    // reveal clears it.
    setViewFlag(control<Panel>("Panel6"), true);
    FrameRecorder recorder(mainWindow());
    reveal();
    // Every step is painted, from the first narrowing to a strip 3 pixels
    // wide: 138 steps.
    QCOMPARE(widths(recorder.frames), steps(414, 3, -3));
    const Frame first = recorder.frames.first();
    // The flags are switched before the first step but the caption only after the last one, so the
    // first frame shows the new flags under the old caption.
    QVERIFY(first.infoFlag);
    QVERIFY(!first.settingsFlag);
    QVERIFY(!first.addressBookFlag);
    QCOMPARE(first.caption, QStringLiteral("Zelvik"));
    QCOMPARE(mainWindow()->windowTitle(), kInfoCaption);
    QCOMPARE(control<Panel>("Panel5")->geometry(), QRect(0, 0, 3, 257));
    QVERIFY(viewFlag(control<Panel>("Panel5")));
    QVERIFY(control<Panel>("Panel5")->isVisible());
    QVERIFY(control<Panel>("Panel4")->isVisible());
    QCOMPARE(seenView(), control<Panel>("Panel5")); // the strip, beside the info view
}

void TestInfoView::hidePaintsEveryStep()
{
    reveal();
    // Created after the reveal, so it records the way back alone.
    FrameRecorder recorder(mainWindow());
    hide();
    // 139 steps from 3, the last one past the full width.
    QList<int> expected = steps(6, 420, 3);
    // Repaints after the animation, such as one at the final 417, may add entries, so only the
    // first 139 are compared.
    QCOMPARE(widths(recorder.frames).mid(0, expected.size()), expected);
    // During the widening the info view is still flagged and the caption unchanged; both are
    // switched once the animation is over.
    for (const Frame& frame : recorder.frames.mid(0, expected.size())) {
        QVERIFY(frame.infoFlag);
        QCOMPARE(frame.caption, kInfoCaption);
    }
    QCOMPARE(control<Panel>("Panel5")->geometry(), QRect(0, 0, 417, 257));
    QVERIFY(!viewFlag(control<Panel>("Panel4")));
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QVERIFY(!control<Panel>("Panel4")->isVisible());
    QCOMPARE(seenView(), control<Panel>("Panel5"));
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik "));
}

void TestInfoView::noInputDuringAnimation()
{
    // A key typed while the editor view narrows waits until the handler has
    // ended, and then reaches the text area.
    int widthAtKey = -1;
    FrameRecorder recorder(mainWindow());
    // The key is posted and not sent: it waits in the event queue, where a handler that let input
    // through between its steps would deliver it early. The queue takes ownership of the event,
    // hence the plain new.
    recorder.atFirstFrame = [] {
        QCoreApplication::postEvent(
            control<Memo>("Memo1"),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    };
    struct KeyWatch : QObject {
        int* width;
        explicit KeyWatch(int* w)
            : width(w)
        {}
        // Notes how wide the editor view is when the key arrives, which tells whether the
        // animation was still running. The key itself is passed on to the text area.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                *width = control<Panel>("Panel5")->width();
            return false;
        }
    } keyWatch(&widthAtKey);
    control<Memo>("Memo1")->installEventFilter(&keyWatch);
    reveal();
    // Still -1 right after the handler: the key was held back all the way. The next line runs the
    // event loop, and the key then finds the strip at its final 3 pixels.
    QCOMPARE(widthAtKey, -1);
    QTRY_COMPARE(widthAtKey, 3);
    control<Memo>("Memo1")->removeEventFilter(&keyWatch);
}

void TestInfoView::returnCaptionKeepsFile()
{
    setCurrentFileName(QStringLiteral("/home/user/sms.txt"));
    // The title is deliberately in another form than the one expected at the end, so a handler
    // that merely saved and restored the old title would fail.
    mainWindow()->setWindowTitle(QStringLiteral("Zelvik - /home/user/sms.txt"));
    reveal();
    QCOMPARE(mainWindow()->windowTitle(), kInfoCaption);
    hide();
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("ZELvik /home/user/sms.txt"));
}

void TestInfoView::settingsFlagSetAfterVisit()
{
    // Starts from a cleared flag to show that hiding the info view sets it in any case and does
    // not restore its earlier value.
    setViewFlag(control<Panel>("pnlsetup"), false);
    reveal();
    QVERIFY(!viewFlag(control<Panel>("pnlsetup")));
    hide();
    QVERIFY(viewFlag(control<Panel>("pnlsetup")));
    QVERIFY(!control<Panel>("pnlsetup")->isVisible()); // under the editor view again
}

void TestInfoView::editorViewKeepsItsState()
{
    QTest::keyClicks(control<Memo>("Memo1"), QStringLiteral("ahoj"));
    // The state is noted after typing and compared later, so the test does not depend on when the
    // program enables this button.
    const bool copyEnabled = control<SpeedButton>("sbcopy")->isEnabled();
    reveal();
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("ahoj"));
    QCOMPARE(control<SpeedButton>("sbcopy")->isEnabled(), copyEnabled);
    // The info button lies outside the strip: a click there lands on the
    // info view, so the reveal cannot start twice.
    const QPoint infoButton = control<SpeedButton>("sbtinfo")->mapTo(
        mainWindow(), control<SpeedButton>("sbtinfo")->rect().center());
    QWidget* hit = mainWindow()->childAt(infoButton);
    QVERIFY(hit);
    // childAt() returns the innermost widget at the point, so a child of the info view is as good
    // a hit as the view itself.
    QVERIFY(control<Panel>("Panel4") == hit || control<Panel>("Panel4")->isAncestorOf(hit));
    hide();
    QCOMPARE(control<Memo>("Memo1")->text(), QStringLiteral("ahoj"));
    QCOMPARE(mainWindow()->childAt(infoButton), control<SpeedButton>("sbtinfo"));
}

void TestInfoView::enterOnFocusedOkReturns()
{
    // The button is not the default one, so the Return below works only because the button has the
    // focus.
    QVERIFY(!control<QPushButton>("btnOkinfo")->isDefault());
    reveal();
    control<QPushButton>("btnOkinfo")->setFocus();
    QTest::keyClick(control<QPushButton>("btnOkinfo"), Qt::Key_Return);
    QCOMPARE(control<Panel>("Panel5")->width(), 417);
    QVERIFY(!viewFlag(control<Panel>("Panel4")));
}

void TestInfoView::newLinkLabelHasNoLook()
{
    // A new label takes its link and colours from the layout alone.
    LinkLabel label(mainWindow());
    // An empty link, an arrow cursor and black throughout: the look checked in linkColours() must
    // therefore be set by whoever creates the label.
    QVERIFY(label.link().isEmpty());
    QCOMPARE(label.enterColor(), QColor(Qt::black));
    QCOMPARE(label.leaveColor(), QColor(Qt::black));
    QCOMPARE(label.visitedColor(), QColor(Qt::black));
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(label.fontColor(), QColor(Qt::black));
}

// "opened" is the address handed to the launcher. It is kept apart from the caption because the
// visible text is shorter than the real target.
void TestInfoView::linkColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("opened");
    QTest::newRow("web") << "LnkLabel1"
                         << "www.example.org"
                         << "Pripoj na www"
                         << "http://www.example.org";
    QTest::newRow("first mail") << "LnkLabel3"
                                << "mailto:info"
                                << "Posli e-mail"
                                << "mailto:info@example.org";
    QTest::newRow("second mail") << "LnkLabel2"
                                 << "mailto:chyby"
                                 << "Posli E-mail"
                                 << "mailto:chyby@example.org";
}

void TestInfoView::linkColours()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, opened);
    const QColor red(255, 0, 0), blue(0, 0, 255), navy(0, 0, 128);
    reveal();
    auto* link = control<LinkLabel>(name.toLatin1().constData());
    QVERIFY(link);
    QCOMPARE(link->text(), caption);
    QCOMPARE(link->toolTip(), hint);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().pixelSize(), 11);
    // A point 4 pixels up and to the left of the label. It lies above the line of links, so the
    // mouse leaves this one without entering another.
    const QPoint outside = link->mapTo(mainWindow(), QPoint(-4, -4));

    QCOMPARE(link->fontColor(), blue);
    QTest::mouseMove(link);
    // Enter and leave events come through the event loop, so the colour is waited for and not read
    // at once.
    QTRY_COMPARE(link->fontColor(), red);
    QTest::mouseMove(mainWindow(), outside);
    QTRY_COMPARE(link->fontColor(), blue);
    // Moving over a link must not open it.
    QVERIFY(launches.isEmpty());

    QTest::mouseMove(link);
    QTRY_COMPARE(link->fontColor(), red);
    QTest::mouseClick(link, Qt::LeftButton);
    // Checked before indexing, and exactly 1: a link that opened on both press and release would
    // count 2.
    QCOMPARE(launches.size(), 1);
    QCOMPARE(launches[0].kind, shell::Launch::Kind::OpenAddress);
    QCOMPARE(launches[0].target, opened);
    QCOMPARE(link->fontColor(), red); // the click leaves the colour alone
    QTest::mouseMove(mainWindow(), outside);
    // After the click the resting colour is navy for good; the second round over the label shows
    // that hovering still gives red and does not bring blue back.
    QTRY_COMPARE(link->fontColor(), navy);
    QTest::mouseMove(link);
    QTRY_COMPARE(link->fontColor(), red);
    QTest::mouseMove(mainWindow(), outside);
    QTRY_COMPARE(link->fontColor(), navy);
}

void TestInfoView::linkThatCannotOpen()
{
    launchResult = false;
    reveal();
    LinkLabel* link = control<LinkLabel>("LnkLabel3");
    QTest::mouseMove(link);
    QTRY_COMPARE(link->fontColor(), QColor(255, 0, 0));
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(launches.size(), 1);
    // A failed launch stays silent; an error box would be the active modal widget here.
    QVERIFY(!QApplication::activeModalWidget());
    QTest::mouseMove(mainWindow(), QPoint(2, 2));
    // The link counts as visited even though it could not be opened.
    QTRY_COMPARE(link->fontColor(), QColor(0, 0, 128));
}

void TestInfoView::onlyALeftClickOpens_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedOver");
    QTest::addColumn<int>("opened");
    // "opened" is the expected number of launches, 1 or 0.
    QTest::newRow("left") << Qt::LeftButton << true << 1;
    QTest::newRow("right") << Qt::RightButton << true << 0;
    QTest::newRow("middle") << Qt::MiddleButton << true << 0;
    QTest::newRow("left, released elsewhere") << Qt::LeftButton << false << 0;
}

void TestInfoView::onlyALeftClickOpens()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedOver);
    QFETCH(int, opened);
    reveal();
    LinkLabel* link = control<LinkLabel>("LnkLabel1");
    QTest::mousePress(link, button);
    // The release point is in the coordinates of the label, so -20 lies to the left of it. Press
    // and release must both fall on the label to make a click.
    QTest::mouseRelease(link, button, {}, releasedOver ? link->rect().center() : QPoint(-20, 5));
    QCOMPARE(launches.size(), opened);
    // The click replaces the leave colour itself, so the label needs no separate note of having
    // been visited.
    QCOMPARE(link->leaveColor(), opened ? QColor(0, 0, 128) : QColor(0, 0, 255));
}

void TestInfoView::glyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("images");
    // "images" is the number of pictures the button's glyph is expected to hold; glyphs() has an
    // extra check for those with 4.
    auto row = [](const char* name, int images) {
        QTest::newRow(name) << QString::fromLatin1(name) << images;
    };
    row("sbnovy", 1);
    row("sbopen", 1);
    row("sbsave", 2);
    row("sbsaveas", 2);
    row("sbtop", 4);
    row("SpeedButton6", 1);
    row("sbcopy", 1);
    row("SpeedButton2", 1);
    row("sbtnrozdel", 2);
    row("SBEND", 1);
    row("SpeedButton8", 1);
    row("sbtinfo", 1);
    row("SpeedButton3", 1);
    row("SpeedButton7", 2);
    row("SpeedButton4", 1);
    row("sbtndeladres", 2);
    row("sbtfolder", 2);
    row("SpeedButton9", 1);
    row("sbtnEdit", 1);
    row("SbtnVymaz", 1);
}

void TestInfoView::glyphs()
{
    QFETCH(QString, name);
    QFETCH(int, images);
    // Looked up directly so that an absent button yields null and the row is skipped, not failed.
    auto* button = mainWindow()->findChild<SpeedButton*>(name);
    if (!button)
        QSKIP("the button's view is not built here");
    QCOMPARE(button->glyphCount(), images);

    // The button may start disabled or pressed, so it is brought into the plain state before the
    // reference picture is taken.
    button->setEnabled(true);
    button->setChecked(false);
    const QImage normal = button->currentGlyph().toImage();
    QCOMPARE(normal.size(), QSize(16, 16));
    // Not an empty picture.
    bool drawn = false;
    // Both loops also test "drawn", so the search ends at the first pixel that is not fully
    // transparent.
    for (int y = 0; y < 16 && !drawn; ++y)
        for (int x = 0; x < 16 && !drawn; ++x)
            drawn = qAlpha(normal.pixel(x, y)) > 0;
    QVERIFY(drawn);
    button->setEnabled(false);
    const QImage disabled = button->currentGlyph().toImage();
    QCOMPARE(disabled.size(), QSize(16, 16));
    // The disabled picture must differ even for glyphs with a single image, so the button has to
    // derive one where none is supplied.
    QVERIFY(disabled != normal);
    if (images == 4) {
        button->setEnabled(true);
        // With four images the pressed state has a picture of its own, which must not equal the
        // normal one.
        button->setChecked(true);
        QVERIFY(button->currentGlyph().toImage() != normal);
    }
}

ZELVIK_TEST(TestInfoView)
#include "tst_info_view.moc"
