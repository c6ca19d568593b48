/*
 * Keeps two most-recent lists, opened documents and their folders, stores them in an INI file and
 * shows them in three backstage galleries. TRecentList holds ordered path entries, each with a pin
 * flag, and moves each added path to the front. loadList and saveList map a list to one INI
 * section. The controller owns one documents list and one folder list, shows the folder list
 * twice, and refills every gallery through showLists after each change. Mouse releases and keys on
 * the galleries become pin toggles or the folderChosen and documentChosen signals.
 */
#include "RecentDocuments.h"

#include "AppPaths.h"
#include "BackstageView.h"
#include "Link.h"
#include "RecentItemDelegate.h"
#include "ShellState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>

namespace {

// Two names that differ only in letter case are two files here.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
// On Windows the comparison ignores case, so there two paths that differ only in case are one
// entry.
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

const QString DocumentsSection = QStringLiteral("RecentDocuments");
const QString PathsSection = QStringLiteral("RecentPaths");
// A section holds Count, then for each index i the path under "i" and its pin under "iPinned",
// stored as "1" or "0".
const QString CountKey = QStringLiteral("Count");

QString pinnedKey(int index) {
    return QString::number(index) + QStringLiteral("Pinned");
}

void loadList(QSettings& ini, const QString& section, TRecentList& list, bool folders) {
    list.clear();
    ini.beginGroup(section);
    // Keys beyond the ones stored hold nothing: a damaged count must not keep
    // the program counting for ever.
    const int stored = static_cast<int>(ini.childKeys().size());
    // A Count that is not a number reads as 0.
    const int count = qBound(0, ini.value(CountKey, 0).toString().toInt(), stored);
    // Stored entries are added from the last to the first, each to the front, so entry 0 ends up
    // first, as it was saved. Paths whose file or folder no longer exists are skipped.
    for (int i = count - 1; i >= 0; --i) {
        const QString path = ini.value(QString::number(i)).toString();
        const QFileInfo info(path);
        if (path.isEmpty() || !(folders ? info.isDir() : info.isFile()))
            continue;
        const int at = list.add(path);
        // add puts the entry at index 0, so its pin is set there at once.
        list.setPinned(at, ini.value(pinnedKey(i)).toString() == QLatin1String("1"));
    }
    ini.endGroup();
}

void saveList(QSettings& ini, const QString& section, const TRecentList& list) {
    // The section is removed first so that keys left by a longer earlier list do not remain.
    ini.remove(section);
    ini.beginGroup(section);
    const QList<TRecentEntry>& entries = list.entries();
    ini.setValue(CountKey, QString::number(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        ini.setValue(QString::number(i), entries.at(i).path);
        ini.setValue(pinnedKey(i),
                     entries.at(i).pinned ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ini.endGroup();
}

// Takes the desktop theme's icon where there is one, else the style's standard icon.
QIcon entryIcon(bool folder) {
    const QStyle* style = QApplication::style();
    return folder
               ? QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon))
               : QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                  style->standardIcon(QStyle::SP_FileIcon));
}

} // namespace

QString RecentDocumentsFileName() {
    return WritableDataFolder() + QLatin1Char('/') + RecentDocumentsIniName;
}

// ---------------------------------------------------------------- one list

int TRecentList::add(const QString& path) {
    // An existing entry is found by path under PathCase and moved to the front with its pin kept;
    // a new one is appended unpinned and moved there. Adding b to [a, b, c] gives [b, a, c].
    int at = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (QString::compare(m_entries.at(i).path, path, PathCase) == 0) {
            at = i;
            break;
        }
    if (at < 0) {
        m_entries.append(TRecentEntry{path, false});
        at = static_cast<int>(m_entries.size()) - 1;
    }
    m_entries.move(at, 0);
    // Entries past MaxEntries are dropped from the end, pinned or not.
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
    // After the move, the added entry always sits at index 0.
    return 0;
}

void TRecentList::setPinned(int index, bool pinned) {
    if (index >= 0 && index < m_entries.size())
        m_entries[index].pinned = pinned;
}

QString RecentCaption(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A path with no file-name part, such as one ending in a separator, is shown in full with
    // native separators.
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

QString RecentDescription(const QString& path) {
    const QStringList parts =
        QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/home/u/a.prm" gives "home » u » a.prm"; a path made only of separators is shown as it
    // stands.
    return parts.isEmpty() ? QDir::toNativeSeparators(path)
                           : parts.join(QStringLiteral(" \u00BB "));
}

// ---------------------------------------------------------------- controller

TRecentDocumentsController::TRecentDocumentsController(TBackstageView* view, QObject* parent)
    : QObject(parent), m_View(view) {
    // Both folder galleries show the same list, m_Paths.
    m_Galleries = {view->bvgcRecentDocuments, view->bvgcRecentPaths, view->SaveAsRecentPaths};
    for (QListWidget* gallery : std::as_const(m_Galleries))
        watch(gallery);
    // Shows the lists, which stay empty until LoadFromIniFile or Add is called.
    showLists();
}

void TRecentDocumentsController::watch(QListWidget* gallery) {
    gallery->setItemDelegate(new TRecentItemDelegate(gallery));
    gallery->setMouseTracking(true);
    // Hover and mouse tracking let the delegate follow the pointer over the items. The filter on
    // the gallery catches keys; the filter on its viewport catches mouse releases.
    gallery->viewport()->setAttribute(Qt::WA_Hover);
    gallery->setSelectionMode(QAbstractItemView::SingleSelection);
    gallery->setUniformItemSizes(true);
    gallery->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gallery->installEventFilter(this);
    gallery->viewport()->installEventFilter(this);
}

bool TRecentDocumentsController::eventFilter(QObject* watched, QEvent* event) {
    // The event type is checked before a gallery is asked for its viewport: a
    // gallery's destructor still sends its viewport events, and by then it is no
    // longer a scroll area whose members may be called.
    for (QListWidget* gallery : std::as_const(m_Galleries)) {
        if (event->type() == QEvent::MouseButtonRelease && watched == gallery->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            QListWidgetItem* item = gallery->itemAt(pos);
            if (mouse->button() != Qt::LeftButton || !item)
                return false;
            // A release inside the item's pin area toggles the pin; a release anywhere else
            // chooses the item. False is returned either way so the list still handles the
            // release.
            itemClicked(gallery, item, RecentPinRect(gallery->visualItemRect(item)).contains(pos));
            return false;
        }
        if (watched == gallery && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QListWidgetItem* item = gallery->currentItem();
            if (!item)
                return false;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                // Space toggles the pin, Enter opens.
                itemClicked(gallery, item, key == Qt::Key_Space);
                // Return, Enter and Space are consumed; other keys go on to the list.
                return true;
            }
        }
    }
    return false;
}

void TRecentDocumentsController::itemClicked(QListWidget* gallery, QListWidgetItem* item,
                                             bool onPin) {
    // Row numbers match list indices because fill adds the items in list order.
    const int index = gallery->row(item);
    // Both folder galleries map to m_Paths.
    const bool folders = gallery != m_View->bvgcRecentDocuments;
    if (onPin) {
        // The new pin is the opposite of the one the item shows.
        const bool pinned = !item->data(RecentPinnedRole).toBool();
        if (folders)
            setPathPinned(index, pinned);
        else
            setDocumentPinned(index, pinned);
        return;
    }
    const QString path = item->data(RecentPathRole).toString();
    if (folders)
        emit folderChosen(path);
    else
        emit documentChosen(path);
}

void TRecentDocumentsController::setDocumentPinned(int index, bool pinned) {
    m_Documents.setPinned(index, pinned);
    showLists();
}

void TRecentDocumentsController::setPathPinned(int index, bool pinned) {
    m_Paths.setPinned(index, pinned);
    showLists();
}

void TRecentDocumentsController::fill(QListWidget* gallery, const TRecentList& list, bool folders) {
    const int current = gallery->currentRow();
    // Signals stay blocked while the gallery is emptied and refilled. The current row is restored
    // if the new list still reaches it.
    const QSignalBlocker block(gallery);
    gallery->clear();
    for (const TRecentEntry& entry : list.entries()) {
        auto* item = new QListWidgetItem(entryIcon(folders), RecentCaption(entry.path), gallery);
        item->setToolTip(QDir::toNativeSeparators(entry.path));
        item->setData(RecentPathRole, entry.path);
        item->setData(RecentDescriptionRole, RecentDescription(entry.path));
        item->setData(RecentPinnedRole, entry.pinned);
    }
    if (current >= 0 && current < gallery->count())
        gallery->setCurrentRow(current);
}

void TRecentDocumentsController::showLists() {
    fill(m_View->bvgcRecentDocuments, m_Documents, false);
    fill(m_View->bvgcRecentPaths, m_Paths, true);
    fill(m_View->SaveAsRecentPaths, m_Paths, true);
}

void TRecentDocumentsController::LoadFromIniFile(const QString& fileName) {
    QSettings ini(fileName, QSettings::IniFormat);
    loadList(ini, DocumentsSection, m_Documents, false);
    loadList(ini, PathsSection, m_Paths, true);
    showLists();
}

void TRecentDocumentsController::SaveToIniFile(const QString& fileName) const {
    QSettings ini(fileName, QSettings::IniFormat);
    saveList(ini, DocumentsSection, m_Documents);
    saveList(ini, PathsSection, m_Paths);
    // Writes the changes to the file at once.
    ini.sync();
}

void TRecentDocumentsController::Add(const QString& fileName) {
    const QFileInfo info(fileName);
    // The document's absolute path and its folder each move to the front of their list.
    m_Documents.add(info.absoluteFilePath());
    m_Paths.add(info.absolutePath());
    showLists();
}

void TRecentDocumentsController::SetLinks() {
    m_View->VPLink03->SetURL(MakerWebAddress);
    m_View->lblProgramName->setText(ProgramTitle);
    m_View->lblVersion01->setText(ProgramVersion);
    m_View->lblMakers->setText(MakersLine);
}
