/*
 * Tells the shared recovery test how to make a ball type window, put work into it, save it, and
 * recognise restored or default contents. The hooks get a plain QWidget and cast it back. They
 * agree on one document path, worked out anew at each call, so the typing step hands nothing to
 * the checking step.
 */
#include "type_window.h"

#include "field_text.h"
#include "recovery_instances.h"
#include "window_recovery_test.h"
#include "work_keeper.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::balltypes;
using namespace kolabrix::testing;

namespace {

// Latin-1 and beyond, on several lines.
const QString typedBody = QStringLiteral("[Ball \u00C4]\r\nname=\u00E9t\u00E9 \u03A9 \u6F22 \U0001F600\r\n\r\nend");

QString documentPath()
{
    return QDir(qEnvironmentVariable("XDG_STATE_HOME")).filePath(QStringLiteral("mine.kxbt"));
}

// The cast is unchecked; it holds because makeWindow creates nothing but FrmType.
FrmType *typeWindow(QWidget *window)
{
    return static_cast<FrmType *>(window);
}

// The answer is queued before the click, because click() runs the button's slots before it
// returns.
void save(FrmType &window, ScriptedPrompter &script)
{
    script.files.enqueue(documentPath());
    window.CmdSave->click();
}

} // namespace

// Typed work survives a killed ball type editor: the body and the file it belongs to.
class TestBallTypesRecovery : public WindowRecoveryTest
{
    Q_OBJECT

protected:
    std::unique_ptr<QWidget> makeWindow() override { return std::make_unique<FrmType>(); }

    WorkKeeper *keeperOf(QWidget *window) override { return typeWindow(window)->workKeeper(); }

    void typeWork(QWidget *window, ScriptedPrompter &script) override
    {
        // Saved once first, so that the work belongs to a file.
        save(*typeWindow(window), script);
        // Typed after the save, so the file on disk lacks this text and cannot by itself satisfy
        // verifyTyped.
        typeText(typeWindow(window)->TxtBody, typedBody);
    }

    void saveWork(QWidget *window, ScriptedPrompter &script) override
    {
        save(*typeWindow(window), script);
    }

    void verifyTyped(QWidget *window) override
    {
        QCOMPARE(fieldText(typeWindow(window)->TxtBody), typedBody);
        QCOMPARE(typeWindow(window)->documentPath(), documentPath());
    }

    void verifyDefaults(QWidget *window) override
    {
        QVERIFY(isFieldEmpty(typeWindow(window)->TxtBody));
        QVERIFY(typeWindow(window)->documentPath().isEmpty());
    }

    QString programName() const override { return QStringLiteral("Kolabrix Ball Types"); }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestBallTypesRecovery test;
    return test.runInstanceOr(argc, argv);
}

#include "test_recovery.moc"
