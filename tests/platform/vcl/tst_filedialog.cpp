// The open and save dialogs: the request a program makes, the name it gets back, and Qt's
// own dialog behind them.
#include "platform/vcl/scriptedfiledialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace plat;

// Two kinds of test share this class. The first ones run `TFileDialog` against a scripted service
// and look at the recorded request; those with qt in their name call `QtFileDialogService`
// directly and work a real modal dialog from a timer.
class TestFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void nameFilters_data();
    void nameFilters();
    void chosenName_data();
    void chosenName();
    void cancelKeepsTheName();
    void qtDialogShowsTheRequest();
    void qtDialogStartsInTheRequestedFolder();
    void qtSaveDialogKeepsTheTypedCase();
};

void TestFileDialog::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qt");
    // The pattern already stands in the description, so it is not added a second time.
    QTest::newRow("patterns shown in the description") << "Wave File (*.wav)|*.wav" << QStringList{"Wave File (*.wav)"};
    // Qt separates the patterns inside the parentheses with spaces, so the semicolon in
    // `*.wav;*.voc` has to be replaced.
    QTest::newRow("patterns not shown") << "Sounds|*.wav;*.voc" << QStringList{"Sounds (*.wav *.voc)"};
    QTest::newRow("two pairs") << "Wave|*.wav|All files (*.*)|*.*" << QStringList{"Wave (*.wav)", "All files (*.*)"};
    // Without a bar there is no pair to convert, and the result is an empty list, not a filter
    // with an empty pattern.
    QTest::newRow("a description without a pattern") << "Wave" << QStringList{};
}

void TestFileDialog::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, qt);
    QCOMPARE(NameFilters(filter), qt);
}

void TestFileDialog::chosenName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("typed without an extension") << "/data/take" << "/data/take.wav";
    QTest::newRow("with its own extension") << "/data/take.voc" << "/data/take.voc";
    // The search for an extension must stop at the last slash: `data.d` has a dot but `take` has
    // none, so `.wav` is still added.
    QTest::newRow("a dot in the folder only") << "/data.d/take" << "/data.d/take.wav";
    QTest::newRow("cleaned") << "/data//x/../take.wav" << "/data/take.wav";
}

void TestFileDialog::chosenName()
{
    QFETCH(QString, answer);
    QFETCH(QString, fileName);
    // The dialog is handed no reference to this object; constructing it before `Execute` is enough
    // for the request to arrive here.
    ScriptedFileDialogService script;
    script.answers << answer;
    TFileDialog dialog(FileDialogKind::Save);
    dialog.Filter = QStringLiteral("Wave File (*.wav)|*.wav");
    dialog.DefaultExt = QStringLiteral("wav");
    dialog.FileName = QStringLiteral("*.wav");
    QVERIFY(dialog.Execute());
    QCOMPARE(dialog.FileName, fileName);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].kind, FileDialogKind::Save);
    QCOMPARE(script.shown[0].fileName, QStringLiteral("*.wav"));
    QCOMPARE(script.shown[0].defaultExt, QStringLiteral("wav"));

    // The next dialog starts in the folder of this choice.
    dialog.Execute();
    // One answer was queued for two calls, so the result of the second call is left unchecked. Its
    // request is recorded all the same: after `/data.d/take` it must start in `/data.d`.
    QCOMPARE(script.shown[1].initialDir, QFileInfo(fileName).absolutePath());
}

void TestFileDialog::cancelKeepsTheName()
{
    // No answer is queued, which the scripted service treats as the user cancelling.
    ScriptedFileDialogService script;
    TFileDialog dialog(FileDialogKind::Open);
    dialog.FileName = QStringLiteral("*.wav");
    QVERIFY(!dialog.Execute());
    QCOMPARE(dialog.FileName, QStringLiteral("*.wav"));
}

void TestFileDialog::qtDialogShowsTheRequest()
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("one.wav"))).open(QIODevice::WriteOnly);
    QStringList filters;
    bool ownDialog = false;
    // `Show` blocks until the dialog closes, so the timer must be armed before it. The timer then
    // fires in the dialog's own event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        dialog->selectFile(dir.filePath(QStringLiteral("one.wav")));
        // `QFileDialog` declares `accept` protected while `QDialog` has it public. The call is
        // virtual, so the file dialog's override still runs.
        static_cast<QDialog*>(dialog)->accept(); // as its Open button does
    });
    QtFileDialogService service;
    const std::optional<QString> chosen = service.Show(
        {FileDialogKind::Open, QStringLiteral("Wave File (*.wav)|*.wav"), QStringLiteral("wav"), QStringLiteral("*.wav"), dir.path()});
    QCOMPARE(filters, QStringList{QStringLiteral("Wave File (*.wav)")});
    QVERIFY(ownDialog);
    QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("one.wav"))));
}

// The name of the last choice is offered again, but in the folder the request names, not
// in the folder that name was chosen in.
void TestFileDialog::qtDialogStartsInTheRequestedFolder()
{
    // Two different folders are needed to tell which one wins: the file name points into `before`,
    // the starting folder is `start`.
    QTemporaryDir start;
    QTemporaryDir before;
    QString folder;
    QString typed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        // This is the object name Qt gives the name box of its own dialog; a platform dialog would
        // have no such child.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typed = edit->text();
        dialog->reject();
    });
    QtFileDialogService service;
    const std::optional<QString> chosen = service.Show({FileDialogKind::Save, QStringLiteral("Wave File (*.wav)|*.wav"),
                                                        QStringLiteral("wav"), before.filePath(QStringLiteral("take.wav")),
                                                        start.path()});
    QVERIFY(!chosen);
    QCOMPARE(folder, QDir(start.path()).absolutePath());
    QCOMPARE(typed, QStringLiteral("take.wav"));
}

// A name typed beside a file that differs from it only in case is a new name: the dialog
// neither completes it to the other file nor asks to replace that one.
void TestFileDialog::qtSaveDialogKeepsTheTypedCase()
{
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("tone.wav"))).open(QIODevice::WriteOnly);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(QStringLiteral("Tone.wav"));
        // A replace question would be a modal box over the dialog; answer it No.
        QTimer::singleShot(0, [&] {
            // A question would run an event loop inside `accept`, so this check can fire while
            // `accept` is still waiting for the answer.
            if (QWidget* box = QApplication::activeModalWidget(); box && box != dialog) {
                asked = true;
                box->close();
            }
        });
        static_cast<QDialog*>(dialog)->accept(); // as its Save button does
        // If `accept` left the dialog open, `Show` would never return. Rejecting it gives an empty
        // result, and the comparison at the end fails instead of the test hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    QtFileDialogService service;
    const std::optional<QString> chosen = service.Show(
        {FileDialogKind::Save, QStringLiteral("Wave File (*.wav)|*.wav"), QStringLiteral("wav"), QStringLiteral("*.wav"), dir.path()});
    QVERIFY(!asked);
    QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("Tone.wav"))));
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
