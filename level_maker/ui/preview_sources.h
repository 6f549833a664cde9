#pragma once

#include "game_folder.h"
#include "level_preview.h"
#include "preview_picture.h"

#include <QCache>
#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

namespace kolabrix::level_maker {

// What the preview takes from the game folder: the page's values, the background list, the ball
// types and the pictures. Each file is read once and kept until one of the files read, or the
// folder, changes on disk (or forget() is called); then filesChanged() asks for a redraw. The
// pictures are kept within imageBudget bytes, the least recently drawn let go first.
class PreviewSources : public QObject
{
    Q_OBJECT

public:
    // Four backgrounds of the largest size drawn, 4096 x 4096.
    static constexpr qsizetype imageBudget = qsizetype(256) << 20;

    explicit PreviewSources(QObject *parent = nullptr);

    // Points the sources at the folder of `scenarioPath` and the ball type file `typeFile` names
    // (the scenario's "Type File"); what was read for them before is used again.
    void use(const QString &scenarioPath, const QString &typeFile);

    // For the folder and type file last used.
    const PreviewInputs &inputs() const { return m_inputs; }
    const check::ScenarioContext &context() const { return m_context; }
    QString folder() const;

    // A picture named as the files name it, loaded on the first ask; null when it cannot be.
    QImage image(const QString &name);
    // The bytes the pictures kept take.
    qsizetype imageBytes() const { return m_images.totalCost(); }
    PreviewImageOf imageOf();

    // Everything is read again at the next use.
    void forget();

Q_SIGNALS:
    void filesChanged();

private:
    void watch(const QString &path);
    void changed();

    std::optional<check::GameFolder> m_folder;
    QString m_folderPath;
    QString m_typeFile;
    PreviewInputs m_inputs;
    check::ScenarioContext m_context;
    QCache<QString, QImage> m_images{imageBudget};
    QFileSystemWatcher m_watcher;
};

} // namespace kolabrix::level_maker
