#include "program.h"

#include "app/Zelvik_u.h"
#include "editor/frmrozdelsms_u.h"
#include "gateways/frmaddurl_u.h"
#include "gateways/inifile.h"
#include "resources/glyphs.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QSessionManager>
#include <QStyleFactory>

void setUpApplication(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    application.setFont(font);
    // Every window of the program, the main window first, shows the icon.
    application.setWindowIcon(programWindowIcon());
}

void createProgramWindows()
{
    new TForm1;
    frmaddurl = new Tfrmaddurl(Form1);
    frmrozdel = new Tfrmrozdel(Form1);
#if QT_CONFIG(sessionmanager)
    // Logging out runs the close sequence; its Cancel refuses the logout.
    // A logout that allows no interaction still saves the settings, silently.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, Form1,
                     [](QSessionManager& manager) {
                         const bool interactionAllowed = manager.allowsInteraction();
                         const bool canEnd = Form1->sessionEnding(interactionAllowed);
                         if (!interactionAllowed)
                             return;
                         manager.release();
                         if (!canEnd)
                             manager.cancel();
                     });
#endif
}

void destroyProgramWindows()
{
    // The dialogs are children of the main window and go with it.
    delete Form1;
    frmaddurl = nullptr;
    frmrozdel = nullptr;
    SettingsPath.clear();
}
