/*
 * Gathers what the preview needs from a scenario's game folder and keeps it until something
 * watched on disk changes. use() fills the inputs and the rule context from a GameFolder and
 * watches the files behind them; pictures are loaded later, on demand, through image(), which
 * resolves names against that same folder. A watcher signal ends in changed(), which drops it all
 * and emits filesChanged(), so nothing is read again before the next use().
 */
#include "preview_sources.h"

#include "guarded_read.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace kolabrix::level_maker {

namespace {

// A picture larger than this on either side is no background or ball of a game window, and
// would cost a great deal of memory to decode.
constexpr int largestImageSide = 4096;

// The size is asked of the reader before the pixels are decoded, so a 4097 x 10 picture is refused
// without the memory being spent. A format that can't tell its size is refused too.
QImage loadImage(const QString &path)
{
    FileRead read = readFile(path, readLimit::imageFile);
    if (!read)
        return QImage();
    QBuffer buffer(&*read.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestImageSide || size.height() > largestImageSide)
        return QImage();
    return reader.read();
}

} // namespace

PreviewSources::PreviewSources(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &PreviewSources::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &PreviewSources::changed);
}

void PreviewSources::use(const QString &scenarioPath, const QString &typeFile)
{
    const QString folderPath = QFileInfo(scenarioPath).path();
    if (m_folder && folderPath == m_folderPath && typeFile == m_typeFile)
        return;
    // A new type file alone keeps the folder and its pictures. forget() has to come first, since
    // it clears the very members and watches set after it.
    if (!m_folder || folderPath != m_folderPath) {
        forget();
        m_folder = check::GameFolder::ofScenario(scenarioPath);
        m_folderPath = folderPath;
        watch(m_folder->folder());
        watch(m_folder->pagePath());
    }
    m_typeFile = typeFile;
    check::GameFolder &folder = *m_folder;

    PreviewInputs inputs;
    inputs.page.found = folder.hasPage();
    inputs.page.width = folder.width();
    inputs.page.height = folder.height();
    inputs.page.backgroundColour = folder.backgroundColour();
    inputs.page.scale = folder.scale();
    inputs.page.scaleBackground = folder.scaleBackground();
    inputs.backgrounds = folder.backgroundLines();
    if (const auto list = folder.pageValue(config::Setting::TxtBackgroundFile))
        watch(folder.resolve(list->text));
    if (folder.ballTypes(typeFile)) {
        QList<BallLook> looks;
        for (const check::BallTypeLook &look : folder.ballTypeLooks(typeFile))
            looks.append(BallLook{look.imagePrefix, look.imageSuffix});
        inputs.ballTypes = looks;
    }
    if (!typeFile.isEmpty())
        watch(folder.resolve(folder.typeFileUsed(typeFile)));
    // Captures this, so a copy of the inputs must not be called after this object is gone.
    inputs.imageSize = [this](const QString &name) -> std::optional<QSize> {
        const QImage picture = image(name);
        return picture.isNull() ? std::nullopt : std::optional<QSize>(picture.size());
    };
    m_inputs = std::move(inputs);
    m_context = folder.scenarioContext(typeFile);
}

QString PreviewSources::folder() const
{
    return m_folder ? m_folder->folder() : QString();
}

QImage PreviewSources::image(const QString &name)
{
    if (!m_folder || name.isEmpty())
        return QImage();
    const QString path = m_folder->resolve(name);
    if (const QImage *kept = m_images.object(path))
        return *kept;
    const QImage loaded = loadImage(path);
    // A failed load is kept as a null image of cost 0 and not tried again until forget(). The
    // cache may delete what it is given at once, if over budget, so the local copy is returned.
    m_images.insert(path, new QImage(loaded), loaded.sizeInBytes());
    watch(path);
    return loaded;
}

PreviewImageOf PreviewSources::imageOf()
{
    return [this](const QString &name) { return image(name); };
}

void PreviewSources::forget()
{
    m_folder.reset();
    m_folderPath.clear();
    m_typeFile.clear();
    m_inputs = PreviewInputs();
    m_context = check::ScenarioContext();
    m_images.clear();
    // Qt warns when asked to remove an empty list.
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
}

void PreviewSources::watch(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
        m_watcher.addPath(path);
}

void PreviewSources::changed()
{
    forget();
    Q_EMIT filesChanged();
}

} // namespace kolabrix::level_maker
