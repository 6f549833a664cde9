/*
 * Drives a virtual desktop from a test: it starts openbox on the virtual display, then finds,
 * measures, moves, types into, clicks and photographs the windows of programs running there. The
 * constructor has to end with an empty m_problem before the other methods are of use. Questions
 * and input go through tool(), which runs an X program against the display, or through run(),
 * which turns a failure into empty text so that polling loops simply ask again. picture() talks to
 * the X server itself. Window ids pass between the methods as decimal text, the form in which
 * waitForWindow() returns them.
 */
#include "desktop_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace kolabrix::testing {

namespace {

// A busy machine, and a sanitizer build of the program, can take a while to show a window.
constexpr int waitSeconds = 60;
constexpr int toolMilliseconds = 30000;
constexpr int pollMilliseconds = 100;

// Variables of the test's own desktop that would change how a program started on this one looks.
const QStringList desktopVariables{
    QStringLiteral("QT_QPA_PLATFORM"),         QStringLiteral("QT_FONT_DPI"),
    QStringLiteral("QT_SCALE_FACTOR"),         QStringLiteral("QT_SCREEN_SCALE_FACTORS"),
    QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"),
    QStringLiteral("WAYLAND_DISPLAY")};

// Takes the first number after the field's name and a colon, sign included: "Width: 600" gives 600
// for "Width". A missing field gives 0, which looks like a real value, so frame() first checks
// that the text describes a viewable window.
int number(const QString &text, const QString &field)
{
    const QRegularExpression pattern(QRegularExpression::escape(field)
                                     + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

DesktopSession::DesktopSession()
{
    // Each failure leaves its reason in m_problem and ends the constructor, so openbox is not
    // started without a display and a home folder.
    if (m_display.name().isEmpty()) {
        m_problem = m_display.problem();
        return;
    }
    if (!m_home.isValid()) {
        m_problem = QStringLiteral("no temporary folder for the window manager");
        return;
    }
    // The window manager keeps its session files in a home of its own, not the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(name), m_home.path());
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(waitSeconds * 1000)) {
        m_problem = QStringLiteral("openbox could not be started: ")
                    + m_windowManager.errorString();
        return;
    }
    // Ready once it has claimed the screen: it names its check window on the root window.
    const QDeadlineTimer deadline(waitSeconds * 1000);
    // Until openbox sets the property, xprop's answer lacks "window id", and a failed run gives
    // empty text, so both cases mean asking again.
    while (!run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                          QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id"))) {
        if (deadline.hasExpired() || m_windowManager.state() != QProcess::Running) {
            m_problem = QStringLiteral("openbox did not take the screen");
            return;
        }
        QThread::msleep(pollMilliseconds);
    }
}

DesktopSession::~DesktopSession()
{
    // Runs before the members are destroyed, so the display and the temporary home still exist
    // while openbox is being ended. It is also reached when the constructor returned early and
    // openbox was never started.
    endProcess(m_windowManager);
}

QProcessEnvironment DesktopSession::environment(const QProcessEnvironment &extra) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : desktopVariables)
        environment.remove(name);
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Inserted last, so the caller's variables win over the ones set above, even over the platform
    // and the variables just removed.
    environment.insert(extra);
    return environment;
}

// An empty text and no value differ here: a program that succeeds without printing gives an empty
// text, which typeInto(), clickInto() and place() count as success through has_value(). Standard
// error is not part of the result.
std::optional<QString> DesktopSession::tool(const QString &program,
                                           const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display.name());
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // Also false when the program could not be started. After a timeout the killed process is
    // waited for, so that it is gone before the QProcess object is destroyed.
    if (!tool.waitForFinished(toolMilliseconds)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString DesktopSession::run(const QString &program, const QStringList &arguments) const
{
    return tool(program, arguments).value_or(QString());
}

QString DesktopSession::waitForWindow(qint64 pid, const QString &title) const
{
    const QDeadlineTimer deadline(waitSeconds * 1000);
    // Looks at least once, and checks the deadline between rounds; a slow tool call within a round
    // can therefore stretch the wait beyond waitSeconds.
    do {
        // The name pattern "." accepts any window that has a title. The wanted title is compared
        // below as plain text, so characters special to a regular expression need no escaping.
        const QStringList windows =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(pid), QStringLiteral("--name"), QStringLiteral(".")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &window : windows) {
            // A main window's title leads with the file or folder it shows: "x - Kolabrix ...".
            const QString name = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
            // For the title "Kolabrix", both "Kolabrix" and "a.txt - Kolabrix" match, but
            // "MyKolabrix" does not, because the separator is part of the ending. Asking for the
            // frame as well holds the window back until it is viewable and its extents are set, so
            // callers can measure it at once.
            if ((name == title || name.endsWith(QStringLiteral(" - ") + title)) && frame(window))
                return window;
        }
        QThread::msleep(pollMilliseconds);
    } while (!deadline.hasExpired());
    return QString();
}

bool DesktopSession::waitUntilGone(const QString &window) const
{
    const QDeadlineTimer deadline(waitSeconds * 1000);
    while (!deadline.hasExpired()) {
        // A destroyed window makes xwininfo fail, which run() turns into empty text; a hidden one
        // is reported with another map state. Both lack "IsViewable" and count as gone.
        if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
                 .contains(QLatin1String("IsViewable")))
            return true;
        QThread::msleep(pollMilliseconds);
    }
    return false;
}

std::optional<QRect> DesktopSession::frame(const QString &window) const
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (!info.contains(QLatin1String("IsViewable")))
        return std::nullopt;
    // Left, right, top and bottom, set by the window manager once the frame is there.
    const QString extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch sides =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    // No extents yet means that the window manager has not framed the window, and a rectangle
    // without the frame would be wrong.
    if (!sides.hasMatch())
        return std::nullopt;
    const int left = sides.captured(1).toInt();
    const int right = sides.captured(2).toInt();
    const int top = sides.captured(3).toInt();
    const int bottom = sides.captured(4).toInt();
    // xwininfo gives the position and size of the inside, so the frame is added around it. An
    // inside of 600 x 400 at (101, 120) with extents 1, 1, 20, 5 gives a frame of 602 x 425 at
    // (100, 100).
    return QRect(number(info, QStringLiteral("Absolute upper-left X")) - left,
                 number(info, QStringLiteral("Absolute upper-left Y")) - top,
                 number(info, QStringLiteral("Width")) + left + right,
                 number(info, QStringLiteral("Height")) + top + bottom);
}

QString DesktopSession::topmostOf(const QStringList &windows) const
{
    // The window manager lists its windows from the bottom to the top, in hexadecimal.
    const QString stacking = run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                           QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QString topmost;
    for (const QRegularExpressionMatch &id :
         QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(stacking)) {
        // Turned into decimal to compare with the ids in `windows`: 0x1400003 becomes "20971523".
        // Later entries lie higher, so the last match stays in `topmost`; it remains empty when
        // none of the windows is listed.
        const QString window = QString::number(id.captured().toULongLong(nullptr, 16));
        if (windows.contains(window))
            topmost = window;
    }
    return topmost;
}

bool DesktopSession::typeInto(const QString &window, const QString &keys) const
{
    // One xdotool run does both steps: --sync waits until the window is active before any key is
    // sent, as the keys would otherwise reach the window active before. "alt+2 alt+c" becomes two
    // arguments, pressed in that order.
    return tool(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                            QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                    + keys.split(QLatin1Char(' ')))
        .has_value();
}

bool DesktopSession::clickInto(const QString &window, QPoint point) const
{
    // The point counts from the window's own corner, but the click goes to whatever lies under the
    // pointer, so the window must not be covered there.
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                 QStringLiteral("1")})
        .has_value();
}

bool DesktopSession::place(const QString &window, QPoint topLeft, QSize size) const
{
    // True tells that xdotool ran without failing, not that the window has its new place; a caller
    // that needs the result has to look at frame().
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), window, QString::number(topLeft.x()),
                 QString::number(topLeft.y()), QStringLiteral("windowsize"), window,
                 QString::number(size.width()), QString::number(size.height())})
        .has_value();
}

std::optional<QImage> DesktopSession::picture(const QString &window) const
{
    const QByteArray display = m_display.name().toLatin1();
    // xcb_connect() returns an object even when it fails, so the error has to be asked for, and
    // the object is released through xcb_disconnect on every way out.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        xcb_connect(display.constData(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    bool isNumber = false;
    // Reads decimal digits alone; an id in the form "0x1400003" is refused.
    const xcb_window_t id = window.toUInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const std::unique_ptr<xcb_get_geometry_reply_t, void (*)(void *)> geometry(
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), id), nullptr),
        std::free);
    // Other depths are refused because the code below takes the pixels as 24-bit colour in 32-bit
    // units. A window that no longer exists gives a null reply.
    if (!geometry || geometry->depth != 24)
        return std::nullopt;
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void *)> image(
        xcb_get_image_reply(connection.get(),
                            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr),
        std::free);
    // Computed as qsizetype so that large windows do not overflow; 600 x 400 needs 960000 bytes.
    // The X server refuses the image of a window that is not viewable or reaches beyond the
    // screen, and the reply is then null.
    const qsizetype bytes = qsizetype(geometry->width) * geometry->height * 4;
    if (!image || xcb_get_image_data_length(image.get()) < bytes)
        return std::nullopt;
    // 32 bits a pixel, blue first: what QImage keeps as RGB32 on a little-endian machine.
    const QImage shown(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                       geometry->width * 4, QImage::Format_RGB32);
    // `shown` merely points into the reply, which is freed on return, so the pixels must be copied
    // first.
    return shown.copy();
}

} // namespace kolabrix::testing
