#include "glyphs.h"

#include "toolkit/speed_button.h"

#include <QHash>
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

QPixmap picture(const char* name)
{
    // Read as PNG, which Qt reads by itself: a reader left to find the format
    // loads every image format plugin first, which would slow the start.
    QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QPixmap image(const QPixmap& strip, int index)
{
    return strip.copy(index * kImageSize, 0, kImageSize, kImageSize);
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
        looks = {up, disabled, up, image(drawn, drawn.width() / kImageSize - 1)};
        break;
    }
    QPixmap strip(kImageSize * int(looks.size()), kImageSize);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < looks.size(); ++i)
        painter.drawPixmap(i * kImageSize, 0, looks[i]);
    return strip;
}

} // namespace

void applyGlyphs(QWidget* window)
{
    registerPictures();
    QHash<QByteArray, QPixmap> loaded;
    for (const Glyph& glyph : kGlyphs) {
        auto* button = window->findChild<SpeedButton*>(QLatin1String(glyph.button));
        if (!button)
            continue;
        QPixmap& drawn = loaded[glyph.picture];
        if (drawn.isNull())
            drawn = picture(glyph.picture);
        button->setGlyph(glyphStrip(drawn, glyph.images, button), glyph.images);
    }
}

QPixmap programIcon()
{
    registerPictures();
    return picture("zelvik");
}
