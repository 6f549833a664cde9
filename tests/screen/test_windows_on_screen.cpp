// The three programs as they open on a laptop's 1280 x 800 screen under a window manager, at the
// text sizes and scales a desktop may have: every window, title bar and frame included, within
// the screen (their file dialogs too), an Add window beside the text it adds to where the screen
// has room for both, the level maker's levels text growing with its window, and the level
// preview not buried under the level maker.
#include "desktop_session.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace kolabrix::testing;

namespace {

// A window a program opens: its title, the keys typed into the main window that open it, and
// whether it adds to the main window's text, so that it belongs beside it.
struct SecondaryWindow
{
    QString title;
    QString keys;
    bool addsToText = false;
};

struct Program
{
    QString path;
    QString title;
    QList<SecondaryWindow> secondary;
};

const Program configEditor{QStringLiteral(KOLABRIX_CONFIG_EDITOR),
                           QStringLiteral("Kolabrix - Config Editor"),
                           {{QStringLiteral("Kolabrix - Advanced Settings"), QStringLiteral("alt+d")},
                            {QStringLiteral("About Moro Software"), QStringLiteral("alt+a")},
                            {QStringLiteral("Choose Scenario File"), QStringLiteral("alt+2 alt+c")}}};
const Program levelMaker{QStringLiteral(KOLABRIX_LEVEL_MAKER),
                         QStringLiteral("Kolabrix Level Maker"),
                         {{QStringLiteral("Add Level"), QStringLiteral("alt+l"), true},
                          {QStringLiteral("Add Ball"), QStringLiteral("alt+b"), true},
                          {QStringLiteral("Level Preview"), QStringLiteral("ctrl+p")},
                          {QStringLiteral("About Moro Software"), QStringLiteral("alt+a")},
                          {QStringLiteral("Choose Scenario File"), QStringLiteral("alt+c")}}};
const Program ballTypes{QStringLiteral(KOLABRIX_BALL_TYPES), QStringLiteral("Kolabrix Ball Types"),
                        {{QStringLiteral("Add Ball Type"), QStringLiteral("alt+a"), true},
                         {QStringLiteral("About Moro Software"), QStringLiteral("alt+b")},
                         {QStringLiteral("Open Ball Type File"), QStringLiteral("ctrl+o")}}};

// 1.5 times the text alone, and a desktop set to 144 dpi, where Qt scales everything by 1.5 and
// the screen is 853 x 533 of its pixels.
QProcessEnvironment desktopSetting(const QString &name)
{
    QProcessEnvironment setting;
    if (name == QLatin1String("text 1.5x")) {
        setting.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
        setting.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    } else if (name == QLatin1String("144 dpi")) {
        setting.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
    } else if (name == QLatin1String("scale 2")) {
        setting.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    }
    return setting;
}

// How long a shown window may take to settle in its place and size.
constexpr int settleMilliseconds = 10000;

const QStringList desktopSettings{QStringLiteral("normal"), QStringLiteral("text 1.5x"),
                                  QStringLiteral("144 dpi"), QStringLiteral("scale 2")};

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

// One program running on the desktop, in a home and working folder of its own, so that nothing
// another test or the user keeps there changes what it shows. Ends with the object.
class RunningProgram
{
public:
    RunningProgram(const DesktopSession &desktop, const QString &path, const QString &setting)
    {
        QProcessEnvironment extra = desktopSetting(setting);
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_DATA_HOME"})
            extra.insert(QString::fromLatin1(name), m_home.path());
        extra.insert(QStringLiteral("KOLABRIX_NO_RECOVERY"), QStringLiteral("1"));
        m_process.setProcessEnvironment(desktop.environment(extra));
        m_process.setWorkingDirectory(m_home.path());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(path, {});
        m_process.waitForStarted(60000);
    }

    ~RunningProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// The size of the levels text's empty white page in a picture of the level maker: the tallest
// run of white in any column (no other field is that tall, and the banner has no white that
// long), and the white row through its middle.
QSize levelsTextIn(const QImage &picture)
{
    const QRgb white = qRgb(255, 255, 255);
    const auto isWhite = [&](int x, int y) { return picture.pixel(x, y) == white; };
    int bestLength = 0, bestX = 0, bestTop = 0;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height();) {
            if (!isWhite(x, y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < picture.height() && isWhite(x, y))
                ++y;
            if (y - top > bestLength) {
                bestLength = y - top;
                bestX = x;
                bestTop = top;
            }
        }
    }
    const int row = bestTop + bestLength / 2;
    int left = bestX, right = bestX;
    while (left > 0 && isWhite(left - 1, row))
        --left;
    while (right + 1 < picture.width() && isWhite(right + 1, row))
        ++right;
    return bestLength ? QSize(right - left + 1, bestLength) : QSize();
}

} // namespace

class TestWindowsOnScreen : public QObject
{
    Q_OBJECT

private:
    DesktopSession *m_desktop = nullptr;

    // Waits for the window and checks that its frame lies within the screen; gives its id.
    QString framedWithinScreen(qint64 pid, const QString &title)
    {
        const QString window = m_desktop->waitForWindow(pid, title);
        if (window.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("no window \"%1\"").arg(title)), __FILE__,
                         __LINE__);
            return QString();
        }
        // The program may still lay the window out once it is shown: its frame counts once it
        // is within the screen, or as it is after a while.
        std::optional<QRect> frame;
        const bool within = QTest::qWaitFor(
            [&] {
                frame = m_desktop->frame(window);
                return frame && m_desktop->screen().contains(*frame);
            },
            settleMilliseconds);
        if (!within) {
            QTest::qFail(qPrintable(QStringLiteral("\"%1\": frame %2 not within the screen %3")
                                        .arg(title, frame ? describe(*frame) : QStringLiteral("gone"),
                                             describe(m_desktop->screen()))),
                         __FILE__, __LINE__);
            return QString();
        }
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_desktop = new DesktopSession;
        QVERIFY2(m_desktop->problem().isEmpty(), qPrintable(m_desktop->problem()));
    }

    void cleanupTestCase() { delete m_desktop; }

    void everyWindowWithinTheScreen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<bool>>("addsToText");
        for (const QString &setting : desktopSettings) {
            for (const Program &program : {configEditor, levelMaker, ballTypes}) {
                QStringList titles, keys;
                QList<bool> addsToText;
                for (const SecondaryWindow &window : program.secondary) {
                    titles.append(window.title);
                    keys.append(window.keys);
                    addsToText.append(window.addsToText);
                }
                QTest::newRow(qPrintable(setting + QStringLiteral(", ") + program.title))
                    << setting << program.path << program.title << titles << keys << addsToText;
            }
        }
    }

    // The main window as it opens, then each window it opens, one after the other; one that adds
    // to the main window's text covers none of the main window where the screen has room for
    // both side by side.
    void everyWindowWithinTheScreen()
    {
        QFETCH(QString, setting);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, keys);
        QFETCH(QList<bool>, addsToText);
        RunningProgram program(*m_desktop, path, setting);
        const QString main = framedWithinScreen(program.pid(), title);
        if (main.isEmpty())
            return;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            QVERIFY(m_desktop->typeInto(main, keys.at(i)));
            const QString window = framedWithinScreen(program.pid(), titles.at(i));
            if (window.isEmpty())
                return;
            if (addsToText.at(i)) {
                // The main window may have moved aside to make room.
                const QRect mainFrame = m_desktop->frame(main).value_or(QRect());
                const QRect frame = m_desktop->frame(window).value_or(QRect());
                if (mainFrame.width() + frame.width() <= m_desktop->screen().width())
                    QVERIFY2(!mainFrame.intersects(frame),
                             qPrintable(QStringLiteral("\"%1\" %2 covers the main window %3")
                                            .arg(titles.at(i), describe(frame),
                                                 describe(mainFrame))));
            }
            QVERIFY(m_desktop->typeInto(window, QStringLiteral("Escape")));
            QVERIFY(m_desktop->waitUntilGone(window));
        }
    }

    void levelsTextGrowsWithTheWindow_data()
    {
        QTest::addColumn<QString>("setting");
        for (const QString &setting : desktopSettings)
            QTest::newRow(qPrintable(setting)) << setting;
    }

    // The level maker made larger, as far as the screen has room: its levels text takes all the
    // width and height the window gains. The focus goes to the levels text first, which brings it
    // into view where the window's controls scroll.
    void levelsTextGrowsWithTheWindow()
    {
        QFETCH(QString, setting);
        RunningProgram program(*m_desktop, levelMaker.path, setting);
        const QString main = framedWithinScreen(program.pid(), levelMaker.title);
        QVERIFY(!main.isEmpty());
        // From the Title past the other four header fields.
        QVERIFY(m_desktop->typeInto(main, QStringLiteral("Tab Tab Tab Tab Tab")));
        QTest::qWait(500);
        const std::optional<QImage> before = m_desktop->picture(main);
        QVERIFY(before);
        const QRect frame = m_desktop->frame(main).value_or(QRect());
        const QSize wanted = (m_desktop->screen().size() - frame.size()).boundedTo(QSize(160, 120));
        QVERIFY2(wanted.width() > 0, qPrintable(describe(frame)));
        QVERIFY(m_desktop->place(main, QPoint(0, 0), before->size() + wanted));
        // A scaled window keeps to whole pixels of its own: the size asked for within a pixel
        // or two.
        const auto near = [](QSize a, QSize b) {
            return std::abs(a.width() - b.width()) <= 2 && std::abs(a.height() - b.height()) <= 2;
        };
        std::optional<QImage> after;
        QVERIFY(QTest::qWaitFor(
            [&] {
                after = m_desktop->picture(main);
                return after && near(after->size(), before->size() + wanted);
            },
            settleMilliseconds));
        // Once laid out again.
        QTest::qWait(500);
        after = m_desktop->picture(main);
        QVERIFY(after);
        const QSize gained = after->size() - before->size();
        const QSize textBefore = levelsTextIn(*before);
        const QSize textAfter = levelsTextIn(*after);
        const QSize textGained = textAfter - textBefore;
        QVERIFY2(textGained.width() >= gained.width() - 2 && textGained.height() >= gained.height() - 2,
                 qPrintable(QStringLiteral("the window gained %1x%2, its levels text went from "
                                           "%3x%4 to %5x%6")
                                .arg(gained.width())
                                .arg(gained.height())
                                .arg(textBefore.width())
                                .arg(textBefore.height())
                                .arg(textAfter.width())
                                .arg(textAfter.height())));
    }

    void previewStaysInSight_data()
    {
        QTest::addColumn<QString>("setting");
        for (const QString &setting : desktopSettings)
            QTest::newRow(qPrintable(setting)) << setting;
    }

    // The preview beside the level maker, and in front of it also after a click into the
    // level maker's levels text.
    void previewStaysInSight()
    {
        QFETCH(QString, setting);
        RunningProgram program(*m_desktop, levelMaker.path, setting);
        const QString main = m_desktop->waitForWindow(program.pid(), levelMaker.title);
        QVERIFY(!main.isEmpty());
        QVERIFY(m_desktop->typeInto(main, QStringLiteral("ctrl+p")));
        const QString preview = m_desktop->waitForWindow(program.pid(), QStringLiteral("Level Preview"));
        QVERIFY(!preview.isEmpty());
        const QRect mainFrame = m_desktop->frame(main).value_or(QRect());
        const QRect previewFrame = m_desktop->frame(preview).value_or(QRect());
        if (mainFrame.width() + previewFrame.width() <= m_desktop->screen().width())
            QVERIFY2(!mainFrame.intersects(previewFrame),
                     qPrintable(describe(mainFrame) + QStringLiteral(" covers ")
                                + describe(previewFrame)));
        if (!mainFrame.intersects(previewFrame))
            return;
        // Into the middle of the level maker, where its levels text is.
        QVERIFY(m_desktop->clickInto(main, QPoint(mainFrame.width() / 3, mainFrame.height() / 2)));
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop->topmostOf({main, preview}), preview, 10000);
    }
};

QTEST_GUILESS_MAIN(TestWindowsOnScreen)
#include "test_windows_on_screen.moc"
