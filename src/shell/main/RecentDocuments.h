#pragma once
// The recent projects and the recent folders of the backstage "Open" and
// "Save As" pages: at most ten of each, the newest first, each with a pinned
// mark, kept in "KX-ZEN60ZOLAN_RecentDocuments.ini" in the program's data
// folder from one run to the next.

#include <QList>
#include <QObject>
#include <QString>

class QListWidget;
class QListWidgetItem;
class TBackstageView;

inline const QString RecentDocumentsIniName = QStringLiteral("KX-ZEN60ZOLAN_RecentDocuments.ini");
// The ini file in the data folder the program writes to.
QString RecentDocumentsFileName();

struct TRecentEntry {
    QString path;
    bool pinned = false;
};

// One list: projects (files) or folders.
class TRecentList {
public:
    static constexpr int MaxEntries = 10;

    const QList<TRecentEntry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // Moves the path to the top (adding it when new) and drops the oldest
    // entries beyond ten, pinned or not. Paths are told apart as the file
    // system tells them apart: by letter case on Linux. The entry's index.
    int add(const QString& path);
    void setPinned(int index, bool pinned);

private:
    QList<TRecentEntry> m_entries;
};

// The galleries' texts of an entry.
QString RecentCaption(const QString& path);     // the last part of the path
QString RecentDescription(const QString& path); // the path's parts joined by " » "

class TRecentDocumentsController : public QObject {
    Q_OBJECT
public:
    // Fills the backstage view's recent-projects and recent-folders galleries
    // (the "Open" page's and the "Save As" page's) and follows their pins.
    explicit TRecentDocumentsController(TBackstageView* view, QObject* parent = nullptr);

    // Replaces both lists from the file; entries whose file or folder is gone
    // are dropped. A missing file or key gives empty lists.
    void LoadFromIniFile(const QString& fileName);
    // Writes both lists; a failure is not reported.
    void SaveToIniFile(const QString& fileName) const;
    // Puts the file at the top of the projects and its folder at the top of
    // the folders.
    void Add(const QString& fileName);
    // The fixed texts of the backstage "Help" and "About" pages.
    void SetLinks();

    const TRecentList& documents() const { return m_Documents; }
    const TRecentList& paths() const { return m_Paths; }
    void setDocumentPinned(int index, bool pinned);
    void setPathPinned(int index, bool pinned);

signals:
    // A recent project was clicked (its full path).
    void documentChosen(const QString& fileName);
    // A recent folder was clicked.
    void folderChosen(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLists();
    void fill(QListWidget* gallery, const TRecentList& list, bool folders);
    void watch(QListWidget* gallery);
    void itemClicked(QListWidget* gallery, QListWidgetItem* item, bool onPin);

    TBackstageView* m_View;
    QList<QListWidget*> m_Galleries;
    TRecentList m_Documents;
    TRecentList m_Paths;
};
