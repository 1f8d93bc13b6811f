// On scaled screens the glyphs and the program icon come from the pictures
// rendered at twice the size, brought to the screen's pixel ratio, so they
// stay sharp; at 100 % they are the pictures as drawn.

#include "program_fixture.h"

#include "resources/glyphs.h"
#include "toolkit/speed_button.h"

#include <QIcon>
#include <QImageReader>

namespace {

QImage resourcePicture(const QString& name)
{
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(name), "png");
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const QPixmap& glyph)
{
    return glyph.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestScaledPictures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture = std::make_unique<ProgramFixture>();
        fixture->start();
    }
    void cleanup() { fixture.reset(); }

    void glyphsAtTheScreensRatio();
    void glyphsAtRatio_data();
    void glyphsAtRatio();
    void renderedTwiceTheSize();
    void windowIconBothSizes();

private:
    std::unique_ptr<ProgramFixture> fixture;
};

// Whatever the screen: QT_SCALE_FACTOR=2 runs this test program again.
void TestScaledPictures::glyphsAtTheScreensRatio()
{
    const qreal ratio = mainWindow()->devicePixelRatioF();
    for (const SpeedButton* button : mainWindow()->findChildren<SpeedButton*>()) {
        if (button->glyphCount() == 0)
            continue;
        QCOMPARE(button->currentGlyph().devicePixelRatio(), ratio);
    }
    QCOMPARE(programIcon().devicePixelRatio(), ratio);
    QCOMPARE(programIcon().deviceIndependentSize(), QSizeF(32, 32));
}

void TestScaledPictures::glyphsAtRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("100 %") << 1.0 << 16;
    QTest::newRow("125 %") << 1.25 << 20;
    QTest::newRow("150 %") << 1.5 << 24;
    QTest::newRow("200 %") << 2.0 << 32;
    QTest::newRow("300 %") << 3.0 << 48;
}

void TestScaledPictures::glyphsAtRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    applyGlyphs(mainWindow(), ratio);
    int buttons = 0;
    for (SpeedButton* button : mainWindow()->findChildren<SpeedButton*>()) {
        if (button->glyphCount() == 0)
            continue;
        ++buttons;
        // Every look of the button, the disabled one and the down one too.
        const bool wasEnabled = button->isEnabled();
        for (const bool enabled : {true, false}) {
            button->setEnabled(enabled);
            const QPixmap glyph = button->currentGlyph();
            QCOMPARE(glyph.size(), QSize(pixels, pixels));
            QCOMPARE(glyph.deviceIndependentSize(), QSizeF(16, 16));
        }
        button->setEnabled(wasEnabled);
    }
    QVERIFY(buttons > 0);
}

void TestScaledPictures::renderedTwiceTheSize()
{
    applyGlyphs(mainWindow(), 2.0);
    QCOMPARE(shown(control<SpeedButton>("sbnovy")->currentGlyph()),
             resourcePicture(QStringLiteral("new@2x")));
    // The down look of a toggle is the last image of its strip.
    control<SpeedButton>("sbtop")->setChecked(true);
    QCOMPARE(shown(control<SpeedButton>("sbtop")->currentGlyph()),
             resourcePicture(QStringLiteral("on-top@2x")).copy(32, 0, 32, 32));
    applyGlyphs(mainWindow(), 1.0);
    QCOMPARE(shown(control<SpeedButton>("sbnovy")->currentGlyph()),
             resourcePicture(QStringLiteral("new")));
}

void TestScaledPictures::windowIconBothSizes()
{
    const QIcon icon = programWindowIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    QCOMPARE(icon.pixmap(QSize(32, 32), 2.0)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied),
             resourcePicture(QStringLiteral("zelvik@2x")));
}

ZELVIK_TEST(TestScaledPictures)
#include "tst_scaled_pictures.moc"
