#pragma once

#include "virtual_display.h"

#include <QProcess>
#include <QImage>
#include <QProcessEnvironment>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace kolabrix::testing {

// A desktop as a user has one: a virtual display of 1280 x 800 with a window manager (openbox)
// that puts frames with title bars around the windows and places them. Programs started in it
// are measured through the X server, frame included, as the user sees them.
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // Empty when the desktop is ready; else why not.
    QString problem() const { return m_problem; }
    QRect screen() const { return QRect(0, 0, 1280, 800); }

    // The environment for a program on this desktop: the system's, on this display, with the
    // given variables added.
    QProcessEnvironment environment(const QProcessEnvironment &extra) const;

    // The id of the visible window of process `pid` titled exactly `title`, once it is mapped
    // and framed; empty when none came within the time a busy machine needs.
    QString waitForWindow(qint64 pid, const QString &title) const;
    // Waits until the window is no longer shown; false when it stays.
    bool waitUntilGone(const QString &window) const;
    // The window's frame on the screen (title bar and borders included); none when unknown.
    std::optional<QRect> frame(const QString &window) const;
    // The window in front, by the window manager's stacking order, of `windows`.
    QString topmostOf(const QStringList &windows) const;
    // Makes `window` the active window and types `keys` into it, as xdotool names them, one
    // after the other where blanks part them ("alt+l", "Escape", "alt+2 alt+c").
    bool typeInto(const QString &window, const QString &keys) const;
    // A left click at `point` of the window's inside.
    bool clickInto(const QString &window, QPoint point) const;
    // Moves the window to `topLeft` and gives its inside `size`, as a user dragging it would; the
    // window manager keeps to the window's least and largest size. Does not wait for either.
    bool place(const QString &window, QPoint topLeft, QSize size) const;
    // The window's inside as the screen shows it; none when it cannot be read.
    std::optional<QImage> picture(const QString &window) const;

private:
    // Runs an X tool on this display: its output, or none when it failed.
    std::optional<QString> tool(const QString &program, const QStringList &arguments) const;
    // The same with a failure's output taken as empty.
    QString run(const QString &program, const QStringList &arguments) const;

    VirtualDisplay m_display;
    QTemporaryDir m_home;
    QProcess m_windowManager;
    QString m_problem;
};

} // namespace kolabrix::testing
