/*
 * Runs gameCommand on a one-off thread and, once that thread has finished, passes the result to
 * the callback in the thread of the context object.
 */
#include "game_command_search.h"

#include <QThread>

#include <memory>

namespace kolabrix::play {

void findGameCommand(QObject *context, const LaunchSetup &setup, const QString &pageName, int scale,
                     std::function<void(const GameCommand &)> found)
{
    // Shared by both lambdas, so the value outlives the worker; it is read only after finished,
    // when the writing is over.
    auto result = std::make_shared<GameCommand>();
    QThread *thread = QThread::create([result, setup, pageName, scale] {
        *result = gameCommand(setup, pageName, scale);
    });
    // Delivered through the context: the connection goes with it.
    QObject::connect(thread, &QThread::finished, context,
                     [result, found = std::move(found)] { found(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace kolabrix::play
