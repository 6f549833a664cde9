// Where a page's applet takes its code from: the game folder, or elsewhere (an address, an
// absolute name, a name leading out of the folder), which the checker flags and a program asks
// about before it runs the game.
#include "check_test_helpers.h"
#include "folder_check.h"
#include "page_code.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;

// Each row of codeFromOutside is tried twice on one temporary game folder, first with
// pageCodeFromOutside on the page and then with checkPath on the folder, so that the two cannot
// disagree on how many places lead outside.
class TestPageCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codeFromOutside_data()
    {
        QTest::addColumn<QString>("attributes"); // the applet tag's, but its size
        QTest::addColumn<QStringList>("outside"); // "attribute entry", in page order
        const auto row = [](const char *name, const char *attributes, const QStringList &outside) {
            QTest::newRow(name) << QString::fromLatin1(attributes) << outside;
        };
        row("the jar of the folder", "code=Kolabrix.class archive=Kolabrix.jar", {});
        row("no archive", "code=Kolabrix.class", {});
        row("a jar in a sub-folder codebase", "codebase=classes archive=Kolabrix.jar", {});
        row("a jar by its address", "archive=http://example.invalid/Kolabrix.jar",
            {"archive http://example.invalid/Kolabrix.jar"});
        row("a jar by an address without scheme", "archive=//example.invalid/K.jar",
            {"archive //example.invalid/K.jar"});
        // The archive is looked up from the codebase, so K.jar, harmless by itself, lies outside
        // too and is listed after the codebase. The row with the codebase ".." gives two entries
        // for the same reason.
        row("a codebase by its address", "codebase=\"http://example.invalid/\" archive=K.jar",
            {"codebase http://example.invalid/", "archive K.jar"});
        row("a codebase of files elsewhere", "codebase=file:///tmp/", {"codebase file:///tmp/"});
        row("a jar up out of the folder", "archive=../Kolabrix.jar", {"archive ../Kolabrix.jar"});
        row("a jar by an absolute name", "archive=/opt/Kolabrix.jar", {"archive /opt/Kolabrix.jar"});
        row("one jar of a list out of the folder", "archive=\"Kolabrix.jar, ../lib/x.jar\"",
            {"archive ../lib/x.jar"});
        row("a codebase up out of the folder", "codebase=.. archive=Kolabrix.jar",
            {"codebase ..", "archive Kolabrix.jar"});
        // Nothing in this name leads out of the folder. codeFromOutside makes out.jar a link to
        // x.jar, one level above the game folder, so the link's target has to decide, not the text
        // of the name.
        row("a jar through a link out", "archive=out.jar", {"archive out.jar"});
        // The attribute is reported in small letters however the page writes it.
        row("a codebase in capitals", "CODEBASE=http://example.invalid/", {"codebase http://example.invalid/"});
    }

    void codeFromOutside()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, outside);
        QTemporaryDir root;
        const QDir top(root.path());
        QVERIFY(top.mkpath(QStringLiteral("game/classes")));
        const QString game = top.filePath(QStringLiteral("game"));
        QVERIFY(testing::writeBytes(top.filePath(QStringLiteral("x.jar")), "PK"));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("x.jar")),
                            QDir(game).filePath(QStringLiteral("out.jar"))));
        const QString pagePath = QDir(game).filePath(QStringLiteral("Kolabrix.html"));
        const QByteArray page = "<html>\r\n<applet " + attributes.toLatin1()
                                + " width=640 height=480>\r\n</applet>\r\n</html>\r\n";
        QVERIFY(testing::writeBytes(pagePath, page));

        QStringList found;
        for (const OutsideCode &code : pageCodeFromOutside(pagePath)) {
            found.append(code.attribute + u' ' + code.entry);
            QVERIFY(!code.where.isEmpty());
            QCOMPARE(code.value.line, 2);
        }
        QCOMPARE(found, outside);

        // The checker's error, one per place, on the applet's line.
        QStringList errors;
        for (const Finding &finding : checkPath(game).findings) {
            // The small folder may give the checker other things to report, so the test counts
            // this rule's findings and passes over the rest.
            if (finding.rule != QLatin1String("page-code-outside"))
                continue;
            QCOMPARE(finding.severity, Severity::Error);
            QCOMPARE(finding.line, 2);
            errors.append(finding.message);
        }
        // A codebase and an archive that both lead outside need two errors, even though they stand
        // in the same tag.
        QCOMPARE(errors.size(), outside.size());
    }

    void pageThatCannotBeReadRunsNothing()
    {
        // The file is never written. A missing page must give an empty list, which a caller can
        // treat like a page with nothing to ask about.
        QTemporaryDir dir;
        QVERIFY(pageCodeFromOutside(dir.filePath(QStringLiteral("gone.html"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPageCode)
#include "test_page_code.moc"
