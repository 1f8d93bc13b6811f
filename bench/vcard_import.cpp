// Importing a phone's export of 10,000 contacts, as Android writes it (vCard
// 2.1, names in quoted-printable UTF-8, two or three numbers each, a photo in
// two cards of three), against reading the same bytes raw. The import is
// what the address book's import does before its rows are shown: the file
// read, its cards read, and the rows made over a book of 500 entries. Then the
// same through the address book view, as the user sees it: from the file
// dialog's close to the summary box on the screen, the grid filled.

#include "bench/figures.h"
#include "bench/program_run.h"

#include "phonebook/address_book_view.h"
#include "phonebook/contact_import.h"
#include "phonebook/vcard.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kContacts = 10000;
constexpr int kBookEntries = 500;
constexpr int kPhotoBytes = 3000;
constexpr int kRuns = 15;
// Each fills the grid with some 25,000 rows.
constexpr int kViewRuns = 5;

// Quoted-printable as Android writes it: every byte outside printable ASCII
// as "=XX", a soft line break before a line would pass 74 characters.
QByteArray quotedPrintable(const QByteArray& bytes, qsizetype firstLineLength)
{
    QByteArray out;
    qsizetype lineLength = firstLineLength;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        const QByteArray encoded = (u < 0x20 || u >= 0x7f || c == '=')
                                       ? "=" + QByteArray::number(u, 16).toUpper()
                                       : QByteArray(1, c);
        if (lineLength + encoded.size() > 74) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += encoded;
        lineLength += encoded.size();
    }
    return out;
}

QByteArray photo(int seed)
{
    QByteArray jpeg(kPhotoBytes, Qt::Uninitialized);
    for (int i = 0; i < jpeg.size(); ++i)
        jpeg[i] = char((i * 31 + seed * 7) & 0xff);
    const QByteArray base64 = jpeg.toBase64();
    QByteArray lines = "PHOTO;ENCODING=BASE64;JPEG:" + base64.first(46) + "\r\n";
    for (qsizetype at = 46; at < base64.size(); at += 72)
        lines += "  " + base64.mid(at, 72) + "\r\n";
    return lines + "\r\n";
}

QByteArray contact(int i)
{
    const QByteArray given = QStringLiteral("Ľubomíra %1").arg(i).toUtf8();
    const QByteArray family = QStringLiteral("Šťastná-Kováčová").toUtf8();
    const QByteArray number = QByteArray::number(100000 + i);
    const QByteArray nPrefix = "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    const QByteArray fnPrefix = "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    card += nPrefix + quotedPrintable(family + ";" + given + ";;;", nPrefix.size()) + "\r\n";
    card += fnPrefix + quotedPrintable(given + " " + family, fnPrefix.size()) + "\r\n";
    card += "TEL;CELL:+421 905 " + number + "\r\n";
    card += "TEL;HOME:02 5" + number + "\r\n";
    if (i % 2 == 0)
        card += "TEL;WORK;PREF:02 6" + number + "\r\n";
    card += "EMAIL;HOME:ludka" + number + "@example.org\r\n";
    if (i % 3 != 0)
        card += photo(i);
    return card + "END:VCARD\r\n";
}

QList<addressbook::Entry> book()
{
    QList<addressbook::Entry> entries;
    for (int i = 0; i < kBookEntries; ++i)
        entries.append(
            {QStringLiteral("Kontakt %1").arg(i), QStringLiteral("0905 %1").arg(100000 + i * 20)});
    return entries;
}

// Answers the import's file dialog with the file, and its summary box;
// notes when the dialog closed and when the box came on the screen.
class ImportAnswers : public QObject {
public:
    explicit ImportAnswers(QString path)
        : path_(std::move(path))
    {
        qApp->installEventFilter(this);
        poll_.setInterval(0);
        connect(&poll_, &QTimer::timeout, this, [this] { answerFileDialog(); });
        poll_.start();
        clock_.start();
    }

    // Milliseconds from the dialog's close to the box's showing.
    double lastWait() const { return double(boxShownAt_ - dialogClosedAt_) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxShownAt_ = clock_.nsecsElapsed();
            QTimer::singleShot(0, box, [box] { box->accept(); });
        }
        return false;
    }

private:
    void answerFileDialog()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path_);
        dialogClosedAt_ = clock_.nsecsElapsed();
        static_cast<QDialog*>(dialog)->accept();
    }

    QString path_;
    QTimer poll_;
    QElapsedTimer clock_;
    qint64 dialogClosedAt_ = 0;
    qint64 boxShownAt_ = 0;
};

// The import through the view, each run from an empty book; "Storno" drops
// the rows again.
bench::Time importThroughView(const QString& path)
{
    createProgramWindows();
    bench::completeViews();
    auto* view = bench::mainWindow()->findChild<AddressBookView*>();
    ImportAnswers answers(path);
    std::vector<double> waits;
    for (int run = 0; run < kViewRuns + 1; ++run) {
        view->importContactsFromFiles();
        if (run > 0)
            waits.push_back(answers.lastWait());
        bench::control<QPushButton>("BitBtn2")->click();
    }
    destroyProgramWindows();
    return bench::summary(std::move(waits));
}

} // namespace

int main(int argc, char* argv[])
{
    const char* heap = bench::pinHeap(argc, argv);
    bench::ProgramRun program(argc, argv);
    const QTemporaryDir& folder = program.folder;
    const QString path = folder.filePath(QStringLiteral("contacts.vcf"));
    QByteArray bytes;
    for (int i = 0; i < kContacts; ++i)
        bytes += contact(i);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    const QList<addressbook::Entry> existing = book();

    const bench::Time rawRead = bench::rawRead(kRuns, path);
    qsizetype rows = 0;
    const bench::Time import = bench::measure(kRuns, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        contactimport::ContactImport contacts(existing);
        contacts.add(vcard::read(file.readAll()));
        rows = contacts.rows().size();
    });

    const bench::Time throughView = importThroughView(path);

    char title[160];
    std::snprintf(title, sizeof title, "vCard import: %d contacts, %lld bytes, %lld rows, %s",
                  kContacts, static_cast<long long>(bytes.size()), static_cast<long long>(rows),
                  heap);
    bench::heading(title);
    bench::row("raw read (QFile::readAll)", rawRead);
    bench::row("import: read, cards, rows over 500 entries", import, rawRead, "raw read");
    bench::row("in the view: dialog closed to summary shown", throughView);
    return 0;
}
