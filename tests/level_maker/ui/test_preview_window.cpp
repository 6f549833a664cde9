#include "level_maker_fixture.h"

#include "applet_page.h"
#include "ball_type_block.h"
#include "fault_injection.h"
#include "field_text.h"
#include "game_settings.h"
#include "level_fields.h"
#include "level_lines.h"
#include "memcheck.h"
#include "newline.h"
#include "preview_sources.h"
#include "preview_window.h"
#include "scenario_rules.h"
#include "test_files.h"
#include "text_file.h"
#include "window_placement.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using kolabrix::testing::writeBytes;

namespace {

const QColor skyColour(40, 160, 60);
const QColor ballColour(250, 20, 20);

QString levelWith(const QString &name, const QMap<int, QString> &changed = {},
                  bool ballDrop = false)
{
    QStringList fields;
    for (const FieldTexts &field : levelFields())
        fields.append(field.defaultText);
    fields[2] = name;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        fields[it.key()] = it.value();
    return levelLine(fields, ballDrop);
}

bool writeImage(const QString &path, QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

// A game folder: a page of 320 x 240 with Scale 1 and a blue ground, a background list of two
// (only the first has a picture), and a ball type file whose one type has a picture for size 4.
struct GameFiles
{
    GameFiles()
    {
        writePage(320, 240);
        writeBytes(path("backgrounds.kxbf"), "sky.png\r\nsea.png\r\n");
        writeImage(path("sky.png"), QSize(32, 24), skyColour);
        balltypes::BallTypeValues type = balltypes::defaultBallTypeValues();
        type.simple[4] = QStringLiteral("balls/red");
        type.simple[5] = QStringLiteral(".png");
        writeBytes(path("type.kxbt"),
                   toFileBytes(balltypes::ballTypeHeaderLine() + newline()
                               + balltypes::ballTypeBlock(type) + newline()
                               + balltypes::ballTypeEndLine() + newline()));
        writeImage(path("balls/red-4.png"), QSize(20, 20), ballColour);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    void writePage(int width, int height)
    {
        using config::Setting;
        config::GameSettings settings;
        settings[Setting::TxtWidth] = QString::number(width);
        settings[Setting::TxtHeight] = QString::number(height);
        settings[Setting::TxtFactor] = QStringLiteral("1");
        settings[Setting::TxtBackColour] = QString::number(0x0000ff);
        settings[Setting::TxtBackgroundFile] = QStringLiteral("backgrounds.kxbf");
        settings[Setting::TxtBallType] = QStringLiteral("type.kxbt");
        writeBytes(path("Kolabrix.html"), config::composePage(settings));
    }

    QTemporaryDir dir;
};

// The level maker pointed at the folder's scenario, with the preview shown.
struct Scene
{
    Scene()
    {
        chooseScenario(window, script, folder.path("game.kxl"));
        window.CmdPreview->click();
        preview = window.previewWindow();
    }

    // Puts `lines` into the levels text and the cursor on line `cursorLine`, and lets the
    // preview redraw.
    void show(const QStringList &lines, int cursorLine)
    {
        setFieldText(window.TxtLevels, lines.join(newline()));
        moveTo(cursorLine);
    }

    void moveTo(int line)
    {
        QTextCursor cursor(window.TxtLevels->document()->findBlockByNumber(line));
        window.TxtLevels->setTextCursor(cursor);
        QCoreApplication::processEvents();
    }

    QString altText() const { return preview->PicPreview->accessibleName(); }
    const LevelPreview &shown() const { return preview->PicPreview->preview(); }

    GameFiles folder;
    ScriptedPrompter script;
    PrompterOverride installed{script};
    KolabrixLevelMaker window;
    QPointer<FrmPreview> preview;
};

QStringList twoLevels()
{
    return {levelWith(QStringLiteral("First"), {{20, QStringLiteral("0")}}),
            QStringLiteral("B 50,50,4,-10,1,0"),
            QStringLiteral("B 100,-30,3,-5,-1,0"),
            levelWith(QStringLiteral("Second"), {{20, QStringLiteral("556556")}}, true),
            QStringLiteral("B 10,20,4,0,0,0")};
}

// The share of pixels whose colour differs by more than `tolerance` in some channel.
double differingShare(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return 1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (std::abs(qRed(l[x]) - qRed(r[x])) > tolerance
                || std::abs(qGreen(l[x]) - qGreen(r[x])) > tolerance
                || std::abs(qBlue(l[x]) - qBlue(r[x])) > tolerance)
                ++differing;
        }
    }
    return double(differing) / double(left.width() * left.height());
}

// A small fixed level, built directly so that no file, font or page can change it: a strip
// with one ball over the area, a drop region reaching into the strip, a background image over
// half the area, a picture ball and a circle.
LevelPreview goldenLevel()
{
    LevelPreview preview;
    preview.hasLevel = true;
    preview.area = QSize(160, 120);
    preview.stripHeight = 30;
    preview.backgroundColour = 0x204080;
    preview.backgroundImage = QStringLiteral("sky");
    preview.backgroundRect = QRectF(0, 0, 80, 120);
    PreviewBall picture;
    picture.rect = QRectF(20, 40, 24, 24);
    picture.image = QStringLiteral("ball");
    picture.arrow = QLineF(picture.rect.center(), picture.rect.center() + QPointF(20, -20));
    PreviewBall circle;
    circle.rect = QRectF(110, 70, 32, 32);
    circle.arrow = QLineF(circle.rect.center(), circle.rect.center() + QPointF(-20, 10));
    PreviewBall above;
    above.rect = QRectF(60, -25, 16, 16);
    preview.balls = {picture, circle, above};
    preview.drop = PreviewDrop{QRectF(90, -20, 60, 50), QString()};
    return preview;
}

QImage goldenImageOf(const QString &name)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(name == QLatin1String("sky") ? skyColour : ballColour);
    return image;
}

} // namespace

class TestPreviewWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowLikeTheOtherSecondaryOnes()
    {
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        QVERIFY(!window.findChild<FrmPreview *>());
        window.CmdPreview->click();
        QPointer<FrmPreview> preview = window.previewWindow();
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Level Preview"));
        QCOMPARE(preview->parentWidget(), &window);
        QVERIFY(preview->windowFlags() & Qt::Window);
        QVERIFY(preview->LblHelp->text().contains(QStringLiteral("not the game")));
        QVERIFY(preview->LblHelp->text().contains(QStringLiteral("up to the next level line")));
        QCOMPARE(preview->PicPreview->objectName(), QStringLiteral("PicPreview"));
        QCOMPARE(preview->PicPreview->focusPolicy(), Qt::StrongFocus);

        window.CmdPreview->click();
        QCOMPARE(window.findChildren<FrmPreview *>().size(), 1);

        preview->CmdHide->click();
        QVERIFY(preview->isHidden());
        window.CmdPreview->click();
        QVERIFY(preview->isVisible());
        QTest::keyClick(preview->PicPreview, Qt::Key_Escape);
        QVERIFY(preview->isHidden());
        QVERIFY(!preview.isNull());

        window.CmdPreview->click();
        preview->close();
        deleteClosedWindows();
        QVERIFY(preview.isNull());
        QVERIFY(!window.findChild<FrmPreview *>());
        QVERIFY(window.previewWindow());
    }

    void ctrlPShowsIt()
    {
        ScriptedPrompter script;
        PrompterOverride installed(script);
        KolabrixLevelMaker window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.TxtLevels, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(window.findChild<FrmPreview *>());
        QVERIFY(window.previewWindow()->isVisible());
        QVERIFY(isFieldEmpty(window.TxtLevels));
    }

    // The level of the cursor's line, or the last one above it, with the ball lines up to the
    // next level line.
    void followsTheCursor()
    {
        Scene scene;
        scene.show(twoLevels(), 1);
        QCOMPARE(scene.altText(),
                 QStringLiteral("Level First: 2 balls: size 4 at 50, 50 moving right; size 3 at "
                                "100, -30 moving left; no ball drop; background 0 of 2, sky.png"));
        QVERIFY(scene.preview->LblLevel->text().contains(QStringLiteral("First")));
        scene.moveTo(2);
        QVERIFY(scene.altText().startsWith(QStringLiteral("Level First: 2 balls")));
        scene.moveTo(4);
        QCOMPARE(scene.altText(),
                 QStringLiteral("Level Second: 1 ball: size 4 at 10, 20 not moving sideways; ball "
                                "drop every 10000 ms, varied by 10000 ms, sizes 3 to 4, type 0, "
                                "random direction, from x 20 to 300 and y -50 to -400; "
                                "background random, 0 of 2 drawn, sky.png"));
        QVERIFY(scene.shown().randomBackground);
        QVERIFY(scene.shown().drop);
        QCOMPARE(scene.shown().area, QSize(320, 240));
        QCOMPARE(scene.shown().backgroundColour, 0x0000ff);
        QCOMPARE(scene.shown().balls.first().image, QStringLiteral("balls/red-4.png"));
        QCOMPARE(scene.shown().balls.first().rect, QRectF(10, 20, 20, 20));
        QVERIFY(scene.preview->LblNotes->isHidden());
    }

    // The game area of the default page, 640 x 480, at its real size where the screen has room
    // for the window, beside the level maker or over it; on a smaller screen the window keeps
    // within the screen's room. Run on the default screen and on one of 1280 x 1024.
    void opensWithTheGameAreaAtItsRealSize()
    {
        Scene scene;
        scene.preview->close();
        deleteClosedWindows();
        scene.folder.writePage(640, 480);
        // Where the level maker opens: in the middle, with less room beside it than the area.
        centreOnScreen(&scene.window);
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        setFieldText(scene.window.TxtLevels, levelWith(QStringLiteral("Wide")));
        scene.window.CmdPreview->click();
        scene.preview = scene.window.previewWindow();
        QVERIFY(QTest::qWaitForWindowExposed(scene.preview));

        QCOMPARE(scene.shown().area, QSize(640, 480));

        const QRect room = scene.preview->screen()->availableGeometry();
        QVERIFY2(room.contains(scene.preview->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                .arg(scene.preview->x())
                                .arg(scene.preview->y())
                                .arg(scene.preview->width())
                                .arg(scene.preview->height())));
        const QSize wanted = scene.preview->sizeHint();
        const QSize allowed = roomOnScreen(scene.preview);
        QCOMPARE(scene.preview->width(), std::min(wanted.width(), allowed.width()));
        // The list and the form stand beside the picture: the screen's width counts too.
        if (wanted.width() <= allowed.width() && wanted.height() <= allowed.height()) {
            const QRectF drawn = fittedRect(QRectF(scene.preview->PicPreview->rect()),
                                            scene.shown().pictureRect().size());
            QVERIFY2(drawn.width() >= 640 && drawn.height() >= 480,
                     qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
        } else if (wanted.height() > allowed.height()) {
            QCOMPARE(scene.preview->height(),
                     std::max(allowed.height(), scene.preview->minimumSizeHint().height()));
        }
    }

    // Notes come and go as the cursor moves; they scroll in a room of their own, so the window
    // keeps its height and the picture its size.
    void keepsItsHeightAsNotesComeAndGo()
    {
        Scene scene;
        QStringList lines{levelWith(QStringLiteral("Clean")), QStringLiteral("B 10,20,4,0,0,0"),
                          levelWith(QStringLiteral("Noisy"))};
        for (int i = 0; i < 40; ++i)
            lines.append(QStringLiteral("B x,20,4,0,0,0"));
        scene.show(lines, 0);
        QVERIFY(scene.preview->LblNotes->isHidden());
        const QSize before = scene.preview->size();
        const QSize picture = scene.preview->PicPreview->size();
        scene.moveTo(2);
        QCoreApplication::sendPostedEvents();
        // Lines are numbered as the levels text's margin numbers them, after the file's header.
        QVERIFY(scene.preview->LblNotes->text().contains(
            QStringLiteral("Line %1: x, y or size is no whole number").arg(42 + check::firstLevelsLine)));
        QVERIFY(scene.preview->LblNotes->isVisibleTo(scene.preview));
        QCOMPARE(scene.preview->size(), before);
        QCOMPARE(scene.preview->PicPreview->size(), picture);
        scene.moveTo(0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(scene.preview->size(), before);
        QCOMPARE(scene.preview->PicPreview->size(), picture);
    }

    // Enter or a double-click on a finding puts the levels text's cursor on its line and field.
    void findingsJumpToTheirLine_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }

    void findingsJumpToTheirLine()
    {
        QFETCH(bool, doubleClick);
        Scene scene;
        scene.window.show();
        QStringList lines = twoLevels();
        lines[2] = QStringLiteral("B 100,-30,big,-5,-1,0");
        scene.show(lines, 0);
        QListWidget *list = scene.preview->LstFindings;
        QCOMPARE(list->count(), 1);
        QListWidgetItem *finding = list->item(0);
        QVERIFY(finding->text().startsWith(QStringLiteral("Line 9: ")));
        list->setCurrentItem(finding);
        if (doubleClick) {
            const QPoint at = list->visualItemRect(finding).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(list, Qt::Key_Return);
        }
        const QTextCursor cursor = scene.window.TxtLevels->textCursor();
        QCOMPARE(cursor.blockNumber(), 2);
        QCOMPARE(cursor.positionInBlock(), int(lines[2].indexOf(QStringLiteral("big"))));
        QTRY_VERIFY(scene.window.TxtLevels->hasFocus());
        // The other lines' findings are not shown, and a line without findings lists "None".
        scene.moveTo(4);
        QCOMPARE(list->item(0)->text(), QStringLiteral("None"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(scene.window.TxtLevels->textCursor().blockNumber(), 4);
    }

    // Screen readers hear the picture as an image with what it shows, and the findings list by
    // its caption.
    void accessibleAsAnImageAndANamedList()
    {
        Scene scene;
        scene.show(twoLevels(), 1);
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(scene.preview->PicPreview);
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), scene.altText());
        QVERIFY(picture->state().focusable);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(scene.preview->LstFindings);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Findings in these lines"));
    }

    void editsRedrawOncePerPass()
    {
        Scene scene;
        scene.show(twoLevels(), 0);
        const int before = scene.preview->refreshCount();
        QTextCursor cursor(scene.window.TxtLevels->document()->findBlockByNumber(2));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(newline() + QStringLiteral("B 200,100,4,-10,-1,0"));
        cursor.insertText(newline() + QStringLiteral("B 210,100,4,-10,-1,0"));
        scene.window.TxtLevels->setTextCursor(cursor);
        scene.window.TxtTypeFile->setText(QStringLiteral("type.kxbt"));
        QCOMPARE(scene.preview->refreshCount(), before);
        QCoreApplication::processEvents();
        QCOMPARE(scene.preview->refreshCount(), before + 1);
        QVERIFY2(scene.altText().startsWith(QStringLiteral("Level First: 4 balls")),
                 qPrintable(scene.altText()));

        // A whole new text, as Load sets it, is followed too.
        setFieldText(scene.window.TxtLevels, levelWith(QStringLiteral("Loaded")));
        QCoreApplication::processEvents();
        QVERIFY2(scene.altText().startsWith(QStringLiteral("Level Loaded: 0 balls")),
                 qPrintable(scene.altText()));
        scene.window.TxtLevels->appendPlainText(QStringLiteral("B 1,1,4,0,0,0"));
        QCoreApplication::processEvents();
        QVERIFY(scene.altText().startsWith(QStringLiteral("Level Loaded: 1 ball:")));

        // A hidden preview does no work until it is shown again.
        scene.preview->CmdHide->click();
        const int hidden = scene.preview->refreshCount();
        scene.window.TxtLevels->appendPlainText(QStringLiteral("B 2,2,4,0,0,0"));
        QCoreApplication::processEvents();
        QCOMPARE(scene.preview->refreshCount(), hidden);
        scene.window.CmdPreview->click();
        QVERIFY(scene.altText().startsWith(QStringLiteral("Level Loaded: 2 balls:")));
    }

    void changedFilesArePickedUp()
    {
        Scene scene;
        scene.show(twoLevels(), 4);
        QCOMPARE(scene.shown().area, QSize(320, 240));
        scene.folder.writePage(400, 300);
        QTRY_COMPARE(scene.shown().area, QSize(400, 300));

        QVERIFY(QFile::remove(scene.folder.path("balls/red-4.png")));
        QTRY_VERIFY(scene.shown().balls.first().image.isEmpty());
        writeImage(scene.folder.path("balls/red-4.png"), QSize(30, 30), ballColour);
        // A picture that appears again is not watched: showing the window reads everything anew.
        scene.preview->CmdHide->click();
        scene.window.CmdPreview->click();
        QCOMPARE(scene.shown().balls.first().rect.size(), QSizeF(30, 30));

        writeBytes(scene.folder.path("backgrounds.kxbf"), "sea.png\r\nsky.png\r\n");
        QTRY_VERIFY(scene.altText().endsWith(QStringLiteral("0 of 2 drawn, sea.png (not found)")));

        scene.window.TxtTypeFile->setText(QStringLiteral("missing.kxbt"));
        QCoreApplication::processEvents();
        QVERIFY(scene.shown().balls.first().image.isEmpty());
        QVERIFY(scene.preview->LblNotes->text().contains(QStringLiteral("No ball type file")));
    }

    void noPageFallsBack()
    {
        Scene scene;
        QVERIFY(QFile::remove(scene.folder.path("Kolabrix.html")));
        scene.preview->CmdHide->click();
        scene.window.CmdPreview->click();
        scene.show(twoLevels(), 0);
        QCOMPARE(scene.shown().area, QSize(640, 480));
        QVERIFY(scene.preview->LblNotes->isVisibleTo(scene.preview));
        QVERIFY(scene.preview->LblNotes->text().contains(QStringLiteral("640 x 480")));
    }

    // What stands in for a missing page is what the config editor writes by default.
    void fallbacksAreTheConfigEditorsDefaults()
    {
        using config::Setting;
        const config::GameSettings defaults;
        QCOMPARE(QString::number(pageFallbacks().width), defaults[Setting::TxtWidth]);
        QCOMPARE(QString::number(pageFallbacks().height), defaults[Setting::TxtHeight]);
        QCOMPARE(QString::number(pageFallbacks().scale), defaults[Setting::TxtFactor]);
        QCOMPARE(QString::number(pageFallbacks().backgroundColour),
                 defaults[Setting::TxtBackColour]);
        QCOMPARE(pageFallbacks().scaleBackground, defaults.scalesBackground());
    }

    // The findings listed are the checker's own texts for the shown lines, and only for them.
    void listsTheFindingsOfTheShownLines()
    {
        Scene scene;
        QStringList lines = twoLevels();
        lines[2] = QStringLiteral("B 100,-30,big,-5,-1,0");
        lines.append(QStringLiteral("B 1,1,9,0,0,0"));
        scene.show(lines, 0);
        const QList<check::Finding> expected =
            check::checkScenarioLine(lines[2], 2 + check::firstLevelsLine, scene.preview->findChild<PreviewSources *>()
                                                      ->context(), true);
        QCOMPARE(expected.size(), 1);
        QCOMPARE(scene.preview->LstFindings->count(), 1);
        const QString listed = scene.preview->LstFindings->item(0)->text();
        QVERIFY2(listed.contains(expected.first().message), qPrintable(listed));
        QVERIFY(listed.startsWith(QStringLiteral("Line 9: error: ")));
        QVERIFY(scene.preview->LblNotes->text().contains(
            QStringLiteral("Line 9: x, y or size is no whole number")));

        scene.moveTo(4);
        QCOMPARE(scene.preview->LstFindings->count(), 1);
        QVERIFY(scene.preview->LstFindings->item(0)->text().startsWith(QStringLiteral("Line 12: ")));
    }

    void savePictureWritesAPng()
    {
        Scene scene;
        scene.show(twoLevels(), 4);
        const QString target = scene.folder.path("shot.png");
        scene.script.files.enqueue(target);
        scene.preview->CmdSavePicture->click();
        QCOMPARE(scene.script.shown.size(), 3); // the scenario's dialog, this one, the report
        const ScriptedPrompter::Shown dialog = scene.script.shown.at(1);
        QCOMPARE(dialog.kind, ScriptedPrompter::Kind::ChooseFile);
        QCOMPARE(dialog.style, Prompter::FileDialogStyle::Save);
        QVERIFY(dialog.text.contains(QStringLiteral("*.png")));
        // It says where the picture went.
        QCOMPARE(scene.script.messages().size(), 1);
        QCOMPARE(scene.script.messages().first().text, QStringLiteral("Picture Saved to: ") + target);
        QCOMPARE(scene.script.messages().first().title, QStringLiteral("Saved"));
        QCOMPARE(scene.script.messages().first().icon, Prompter::Icon::Information);
        QImage written;
        QVERIFY(written.load(target, "PNG"));
        // The strip over the area holds the drop region's top at -400, at most the area's height.
        QCOMPARE(written.size(), QSize(320, 240 + 240));
        // The ball's picture at 10, 20 in the area, under the strip.
        QCOMPARE(QColor(written.pixel(12, 240 + 20 + 17)), ballColour);
        // Where nothing is drawn, the sky stretched over the whole area.
        QCOMPARE(QColor(written.pixel(300, 240 + 230)), skyColour);
    }

    void savePictureCancelledOrRefused()
    {
        Scene scene;
        scene.show(twoLevels(), 0);
        const QStringList before = QDir(scene.folder.dir.path()).entryList(QDir::AllEntries);
        scene.script.files.enqueue(std::nullopt);
        scene.preview->CmdSavePicture->click();
        QCOMPARE(QDir(scene.folder.dir.path()).entryList(QDir::AllEntries), before);
        QVERIFY(scene.script.messages().isEmpty());

        const QString folderTarget = scene.folder.path("balls");
        scene.script.files.enqueue(folderTarget);
        scene.preview->CmdSavePicture->click();
        QVERIFY(QFileInfo(folderTarget).isDir());
        QCOMPARE(scene.script.messages().size(), 1);
        QCOMPARE(scene.script.messages().first().icon, Prompter::Icon::Warning);
        QVERIFY(scene.script.messages().first().text.contains(folderTarget));

        const QString noFolder = scene.folder.path("missing/shot.png");
        scene.script.files.enqueue(noFolder);
        scene.preview->CmdSavePicture->click();
        QCOMPARE(scene.script.messages().size(), 2);
        QVERIFY(!QFileInfo::exists(noFolder));
    }

    // Stepping through levels with large backgrounds keeps the pictures within their budget;
    // a picture let go is read again when it is drawn again.
    void picturesStayWithinTheirBudget()
    {
        if (kolabrix::testing::runningUnderMemcheck())
            QSKIP("hundreds of megabytes of pixels take minutes under memcheck");
        QTemporaryDir dir;
        QImage big(2048, 2048, QImage::Format_RGB32);
        big.fill(Qt::darkBlue);
        const QString first = dir.filePath(QStringLiteral("bg0.png"));
        QVERIFY(big.save(first, "PNG"));
        // 20 backgrounds of 16 MiB each once decoded: more than the budget.
        constexpr int count = 20;
        for (int i = 1; i < count; ++i)
            QVERIFY(QFile::link(first, dir.filePath(QStringLiteral("bg%1.png").arg(i))));
        PreviewSources sources;
        sources.use(dir.filePath(QStringLiteral("game.kxl")), QString());
        for (int i = 0; i < count; ++i) {
            QCOMPARE(sources.image(QStringLiteral("bg%1.png").arg(i)).size(), QSize(2048, 2048));
            QVERIFY2(sources.imageBytes() <= PreviewSources::imageBudget,
                     qPrintable(QString::number(sources.imageBytes())));
        }
        QVERIFY(sources.imageBytes() > PreviewSources::imageBudget / 2);
        QCOMPARE(sources.image(QStringLiteral("bg0.png")).pixel(5, 5), big.pixel(5, 5));
    }

    // On a full disk an earlier picture stays whole, a new one is not left cut, and the failure
    // is said.
    void savePictureOnAFullDisk_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("earlier picture") << true;
        QTest::newRow("new picture") << false;
    }

    void savePictureOnAFullDisk()
    {
        QFETCH(bool, earlier);
        Scene scene;
        scene.show(twoLevels(), 4);
        const QString target = scene.folder.path("shot.png");
        const QByteArray earlierBytes = "an earlier picture";
        if (earlier)
            QVERIFY(writeBytes(target, earlierBytes));
        const QStringList before = QDir(scene.folder.dir.path()).entryList(QDir::AllEntries);
        scene.script.files.enqueue(target);
        {
            // Far less than the picture, more than anything else written meanwhile.
            kolabrix::testing::FileSizeLimit limit(100);
            scene.preview->CmdSavePicture->click();
        }
        QCOMPARE(scene.script.messages().size(), 1);
        QCOMPARE(scene.script.messages().first().icon, Prompter::Icon::Warning);
        QCOMPARE(scene.script.messages().first().text,
                 QStringLiteral("The picture could not be written to ") + target);
        QCOMPARE(QDir(scene.folder.dir.path()).entryList(QDir::AllEntries), before);
        if (earlier)
            QCOMPARE(kolabrix::testing::readBytes(target), earlierBytes);
    }

    void fittedKeepsTheProportions_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("fitted");
        QTest::newRow("wide bounds") << QRectF(0, 0, 400, 120) << QSizeF(640, 480)
                                     << QRectF(120, 0, 160, 120);
        QTest::newRow("tall bounds") << QRectF(10, 10, 320, 1000) << QSizeF(640, 480)
                                     << QRectF(10, 390, 320, 240);
        QTest::newRow("same proportions") << QRectF(0, 0, 1280, 960) << QSizeF(640, 480)
                                          << QRectF(0, 0, 1280, 960);
    }

    void fittedKeepsTheProportions()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, fitted);
        QCOMPARE(fittedRect(bounds, picture), fitted);
    }

    // However the window is sized, the area is drawn with its own proportions: the page's blue
    // ground (no background image, no balls) spans 320 x 240 scaled alike in both directions.
    void pictureKeepsTheAreasProportions_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("wide") << QSize(1000, 500);
        QTest::newRow("tall") << QSize(420, 900);
    }

    void pictureKeepsTheAreasProportions()
    {
        QFETCH(QSize, windowSize);
        Scene scene;
        scene.show({levelWith(QStringLiteral("Plain"), {{20, QStringLiteral("7")}})}, 0);
        QCOMPARE(scene.shown().stripHeight, 0);
        scene.preview->resize(windowSize);
        // The focus ring drawn along the picture's edge is no part of the area.
        scene.preview->CmdHide->setFocus();
        QCoreApplication::processEvents();
        const QImage shot = scene.preview->PicPreview->grab().toImage();
        QRect ground;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == qRgb(0, 0, 255))
                    ground |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(ground.width() > 100);
        QVERIFY(ground.width() >= shot.width() - 8 || ground.height() >= shot.height() - 8);
        QVERIFY2(std::abs(double(ground.width()) / ground.height() - 320.0 / 240.0) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(ground.width()).arg(ground.height())));
    }

    // One picture of a small fixed level, rendered offscreen, against the one kept in the
    // fixtures; anti-aliasing may differ a little between builds.
    void goldenPicture()
    {
        const QImage rendered = previewImage(goldenLevel(), goldenImageOf);
        const QString goldenPath = qEnvironmentVariable("KOLABRIX_FIXTURES")
                                   + QStringLiteral("/level_maker/preview-golden.png");
        if (qEnvironmentVariableIsSet("KOLABRIX_WRITE_GOLDEN"))
            QVERIFY(rendered.save(goldenPath, "PNG"));
        QImage golden;
        QVERIFY2(golden.load(goldenPath, "PNG"), qPrintable(goldenPath));
        QCOMPARE(rendered.size(), QSize(160, 150));
        const double share = differingShare(rendered, golden, 48);
        QVERIFY2(share <= 0.005, qPrintable(QStringLiteral("%1 % of the pixels differ")
                                                 .arg(share * 100)));

        // The comparison sees a drawing that breaks: one ball fewer is far over the tolerance.
        LevelPreview broken = goldenLevel();
        broken.balls.removeFirst();
        QVERIFY(differingShare(previewImage(broken, goldenImageOf), golden, 48) > 0.01);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
