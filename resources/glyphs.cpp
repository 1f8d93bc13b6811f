#include "glyphs.h"

#include "toolkit/speed_button.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

// Outside any namespace, as the resource initialiser wants it. The widgets
// library is static, so its pictures are registered here on first use.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(zelvik);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

constexpr int kImageSize = 16;

struct Glyph {
    const char* button;
    // A picture holds the images drawn by hand: the normal look, and for a
    // toggle the down look after it. The disabled look is derived.
    const char* picture;
    int images;
};

constexpr Glyph kGlyphs[] = {
    // Editor view
    {"sbnovy", "new", 1},
    {"sbopen", "open", 1},
    {"sbsave", "save", 2},
    {"sbsaveas", "save", 2},
    {"sbtop", "on-top", 4},
    {"SpeedButton6", "copy-number", 1},
    {"sbcopy", "copy", 1},
    {"SpeedButton2", "clear", 1},
    {"sbtnrozdel", "split", 2},
    {"SBEND", "exit", 1},
    {"SpeedButton8", "settings", 1},
    {"sbtinfo", "info", 1},
    {"SpeedButton3", "address-book", 1},
    {"SpeedButton7", "go", 2},
    // Address book view
    {"SpeedButton4", "add", 1},
    {"sbtndeladres", "delete", 2},
    // Settings view
    {"sbtfolder", "folder", 2},
    {"SpeedButton9", "add", 1},
    {"sbtnEdit", "edit", 1},
    {"SbtnVymaz", "delete", 1},
};

QImage readPicture(const QString& name)
{
    // Read as PNG, which Qt reads by itself: a reader left to find the format
    // loads every image format plugin first, which would slow the start.
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(name), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The picture for a screen of the given pixel ratio. Qt picks @2x files for
// icons only, so the choice is made here: a scaled screen gets the image
// rendered at twice the size, brought to the exact ratio when it is not 2.
// Each image is a whole number of pixels, so the ratio is rounded to it.
QPixmap picture(const char* name, qreal ratio)
{
    const QString base = QLatin1String(name);
    if (ratio <= 1.0)
        return QPixmap::fromImage(readPicture(base));
    QImage image = readPicture(base + QStringLiteral("@2x"));
    const int pixels = qRound(kImageSize * ratio);
    if (pixels != 2 * kImageSize && !image.isNull())
        image = image.scaled(image.width() * pixels / (2 * kImageSize),
                             image.height() * pixels / (2 * kImageSize), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    image.setDevicePixelRatio(qreal(pixels) / kImageSize);
    return QPixmap::fromImage(image);
}

// An image of a strip, in the strip's pixels: the strips are one image high.
QPixmap image(const QPixmap& strip, int index)
{
    const int pixels = strip.height();
    return strip.copy(index * pixels, 0, pixels, pixels);
}

// The strip a button of the given number of looks shows: normal; normal and
// disabled; or up, disabled, pressed and down. A pressed button shows its up
// image moved by a pixel.
QPixmap glyphStrip(const QPixmap& drawn, int images, const QWidget* button)
{
    QStyleOption option;
    option.initFrom(button);
    const QPixmap up = image(drawn, 0);
    const QPixmap disabled = button->style()->generatedIconPixmap(QIcon::Disabled, up, &option);
    QList<QPixmap> looks;
    switch (images) {
    case 1:
        looks = {up};
        break;
    case 2:
        looks = {up, disabled};
        break;
    default:
        looks = {up, disabled, up, image(drawn, drawn.width() / drawn.height() - 1)};
        break;
    }
    // Built at the pictures' ratio; painted in 16-pixel steps.
    QPixmap strip(drawn.height() * int(looks.size()), drawn.height());
    strip.setDevicePixelRatio(drawn.devicePixelRatio());
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < looks.size(); ++i)
        painter.drawPixmap(i * kImageSize, 0, looks[i]);
    return strip;
}

} // namespace

void applyGlyphs(QWidget* window)
{
    applyGlyphs(window, window->devicePixelRatioF());
}

void applyGlyphs(QWidget* window, qreal ratio)
{
    registerPictures();
    QHash<QByteArray, QPixmap> loaded;
    for (const Glyph& glyph : kGlyphs) {
        auto* button = window->findChild<SpeedButton*>(QLatin1String(glyph.button));
        if (!button)
            continue;
        QPixmap& drawn = loaded[glyph.picture];
        if (drawn.isNull())
            drawn = picture(glyph.picture, ratio);
        button->setGlyph(glyphStrip(drawn, glyph.images, button), glyph.images);
    }
}

QPixmap programIcon()
{
    registerPictures();
    return picture("zelvik", qApp->devicePixelRatio());
}

QIcon programWindowIcon()
{
    registerPictures();
    // Both sizes, so that the desktop takes the one it shows.
    QIcon icon;
    icon.addPixmap(picture("zelvik", 1.0));
    icon.addPixmap(QPixmap::fromImage(readPicture(QStringLiteral("zelvik@2x"))));
    return icon;
}
