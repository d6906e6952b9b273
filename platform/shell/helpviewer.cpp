#include "platform/shell/helpviewer.h"

#include "platform/vcl/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace plat {

namespace {

constexpr int kViewerWidth = 560;
constexpr int kViewerHeight = 440;

// The QPointer turns null when the viewer is destroyed, which closing it brings about through
// WA_DeleteOnClose, so the next WinHelp call creates a new one instead of using a dangling
// pointer.
QPointer<HelpViewer>& viewer()
{
    static QPointer<HelpViewer> open;
    return open;
}

QString helpPath(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    if (info.isAbsolute())
        return info.filePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(helpFile);
}

} // namespace

HelpViewer::HelpViewer(QWidget* owner) : QWidget(owner, Qt::Window), mBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kViewerWidth, kViewerHeight);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(mBrowser);
    // Links are followed by us: only within the help's own folder, never to the network.
    mBrowser->setOpenLinks(false);
    mBrowser->setOpenExternalLinks(false);
    connect(mBrowser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(mBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, mBrowser, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, this, [this] { mBrowser->setSource(mContents); });
    connect(mBrowser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(mBrowser->documentTitle()); });
    back->setEnabled(false);
}

void HelpViewer::ShowContents(const QString& file)
{
    mContents = QUrl::fromLocalFile(file);
    mBrowser->setSource(mContents);
    // Must come after setSource, so that Back cannot lead to a page from before this call.
    mBrowser->clearHistory();
}

QUrl HelpViewer::Source() const
{
    return mBrowser->source();
}

void HelpViewer::follow(const QUrl& link)
{
    // A relative link or a bare fragment is resolved against the page now shown, not the contents
    // page.
    const QUrl target = mBrowser->source().resolved(link);
    if (!target.isLocalFile())
        return;
    const QString folder = QFileInfo(mContents.toLocalFile()).absolutePath();
    // The folders must be equal: with the contents in /app/help, /app/help/a.html opens, while
    // /app/help/sub/b.html and /app/c.html are ignored.
    if (QFileInfo(target.toLocalFile()).absolutePath() != folder)
        return;
    mBrowser->setSource(target);
}

HelpViewer* OpenHelpViewer()
{
    return viewer();
}

bool WinHelp(QWidget* window, const QString& helpFile, uint32_t command, uint32_t)
{
    if (command != HELP_CONTENTS)
        return false;
    const QString path = helpPath(helpFile);
    if (!QFileInfo(path).isFile()) {
        MessageDlg(QStringLiteral("Cannot find the help file %1.").arg(QDir::toNativeSeparators(path)),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    // An open viewer keeps its first owner; window matters only when a new one is created.
    if (!viewer())
        viewer() = new HelpViewer(window);
    viewer()->ShowContents(path);
    viewer()->show();
    viewer()->raise();
    viewer()->activateWindow();
    return true;
}

} // namespace plat
