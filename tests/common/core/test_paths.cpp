/*
 * Checks how a path becomes a window title, and how a relative name is kept as an absolute path
 * and later brought back. The titles run from a table of rows, while the second test moves the
 * process's current folder, which a relative name is resolved against.
 */
#include "paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;

class TestPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("a file") << "/home/ann/game/levels.kxl" << "levels.kxl[*] - Program";
        QTest::newRow("a relative name") << "kolabrix.kxl" << "kolabrix.kxl[*] - Program";
        QTest::newRow("a folder") << "/home/ann/game" << "game[*] - Program";
        QTest::newRow("the root") << "/" << "/[*] - Program";
        QTest::newRow("nothing yet") << "" << "Program[*]";
    }

    void documentTitle()
    {
        // The namespace is written out because this slot has the function's name and hides it
        // inside the class.
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(kolabrix::documentTitle(path, QStringLiteral("Program")), title);
    }

    // A kept path is absolute; brought back, it stays while its folder is there, and is its
    // name alone, said so, once the folder is gone.
    void keptAndRestoredPaths()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("game"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath("game")));
        const QString kept = keptPath(QStringLiteral("kolabrix.kxl"));
        // Going back first shows that the kept path no longer depends on the current folder.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(kept, QDir(dir.filePath("game")).absoluteFilePath("kolabrix.kxl"));
        QCOMPARE(keptPath(QString()), QString());
        // Starts as true, so a call that left the flag alone would fail the check below.
        bool moved = true;
        QCOMPARE(restoredPath(kept, &moved), kept);
        QVERIFY(!moved);
        QVERIFY(QDir(dir.filePath("game")).removeRecursively());
        QCOMPARE(restoredPath(kept, &moved), QStringLiteral("kolabrix.kxl"));
        QVERIFY(moved);
        QCOMPARE(restoredPath(QString(), &moved), QString());
        QVERIFY(!moved);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
